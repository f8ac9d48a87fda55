#!/usr/bin/env python3
"""Writes the word-processor templates (OpenDocument text) into resources/prototipi/ (run again after editing them).

Each template has the layout of the report-engine template of the same document: the logo, the practice's heading
and a rule, the title block, the fields as tables whose values sit on a line (or in a box), the section headings
ruled, and the doctor's signature box. The program fills the bookmarks (one per value), the practice's "{Studio…}"
texts, the picture of the frames named bkLogo… (removed when the practice has no logo), and the user fields of the
same name as a line (the clinical file's heading from page 2 on: record number and athlete; a bookmark name may
appear only once in a document, a field any number of times).

The packages are written byte for byte the same on every run (fixed dates and order).
"""
import os
import zipfile
from xml.sax.saxutils import escape

QUI = os.path.dirname(os.path.abspath(__file__))
DEST = os.path.join(QUI, '..', 'resources', 'prototipi')

NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
      'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
      'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
      'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
      'xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" '
      'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" '
      'xmlns:xlink="http://www.w3.org/1999/xlink" '
      'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" '
      'xmlns:loext="urn:org:documentfoundation:names:experimental:office:xmlns:loext:1.0" '
      'office:version="1.3"')

LINEA_SOTTILE = '0.15mm solid #000000'
LINEA = '0.4mm solid #000000'


def stile_paragrafo(nome, testo='', paragrafo='', padre='Standard'):
    return (f'<style:style style:name="{nome}" style:family="paragraph" style:parent-style-name="{padre}">'
            f'<style:paragraph-properties {paragrafo}/><style:text-properties {testo}/></style:style>')


# Named styles, so that whoever edits a template finds them by name.
STILI_PARAGRAFO = ''.join([
    '<style:style style:name="Standard" style:family="paragraph">'
    '<style:paragraph-properties fo:margin-top="0cm" fo:margin-bottom="0cm"/>'
    '<style:text-properties style:font-name="DejaVu Sans" fo:font-size="9pt" fo:language="it" fo:country="IT"/>'
    '</style:style>',
    stile_paragrafo('Logo', paragrafo='fo:text-align="center"'),
    stile_paragrafo('LogoRicevuta', paragrafo='fo:text-align="start"'),
    stile_paragrafo('SegnapostoLogo', 'fo:font-size="12pt" fo:color="#a0a0a0"',
                    'fo:text-align="center" fo:margin-top="0.6cm"'),
    stile_paragrafo('Studio', 'fo:font-size="11pt" fo:font-weight="bold"', 'fo:text-align="center"'),
    stile_paragrafo('StudioIndirizzo', 'fo:font-size="8pt"',
                    f'fo:text-align="center" fo:padding-bottom="0.12cm" fo:border-bottom="{LINEA}" '
                    'fo:margin-bottom="0.3cm"'),
    stile_paragrafo('StudioDestra', 'fo:font-size="10pt" fo:font-weight="bold"', 'fo:text-align="end"'),
    stile_paragrafo('StudioDestraPiccolo', 'fo:font-size="7pt"', 'fo:text-align="end"'),
    stile_paragrafo('Titolo', 'style:font-name="DejaVu Serif" fo:font-size="13pt" fo:font-weight="bold"',
                    'fo:text-align="center" fo:margin-top="0.15cm" fo:keep-with-next="always"'),
    stile_paragrafo('Sottotitolo', 'fo:font-size="8pt" fo:font-style="italic"',
                    'fo:text-align="center" fo:margin-bottom="0.3cm"'),
    stile_paragrafo('TitoloRicevuta', 'style:font-name="DejaVu Serif" fo:font-size="13pt" fo:font-weight="bold"'),
    stile_paragrafo('CopiaRicevuta', 'fo:font-size="8pt" fo:font-style="italic"', 'fo:text-align="end"'),
    stile_paragrafo('Sezione', 'fo:font-size="10pt" fo:font-weight="bold"',
                    f'fo:margin-top="0.3cm" fo:margin-bottom="0.15cm" fo:padding-bottom="0.05cm" '
                    f'fo:border-bottom="{LINEA}" fo:keep-with-next="always"'),
    stile_paragrafo('Etichetta', 'fo:font-size="8pt"'),
    stile_paragrafo('EtichettaGrande', 'fo:font-size="9pt"'),
    stile_paragrafo('EtichettaForte', 'fo:font-size="8pt" fo:font-weight="bold"'),
    stile_paragrafo('Valore', 'fo:font-size="9.5pt" fo:font-weight="bold"', 'fo:text-align="center"'),
    stile_paragrafo('ValorePiccolo', 'fo:font-size="8.5pt" fo:font-weight="bold"', 'fo:text-align="center"'),
    stile_paragrafo('ValoreSinistra', 'fo:font-size="9.5pt" fo:font-weight="bold"', 'fo:text-align="start"'),
    stile_paragrafo('ValoreTesto', 'fo:font-size="8.5pt"', 'fo:text-align="start"'),
    stile_paragrafo('ValoreGrande', 'fo:font-size="14pt" fo:font-weight="bold"', 'fo:text-align="center"'),
    stile_paragrafo('Testo', 'fo:font-size="10pt"', 'fo:text-align="justify" fo:margin-top="0.3cm" '
                    'fo:margin-bottom="0.2cm"'),
    stile_paragrafo('TestoPiccolo', 'fo:font-size="7pt" fo:font-style="italic"',
                    'fo:text-align="justify" fo:margin-top="0.2cm"'),
    stile_paragrafo('Esito', 'fo:font-size="12pt" fo:font-weight="bold"',
                    'fo:text-align="center" fo:margin-top="0.25cm" fo:margin-bottom="0.25cm"'),
    stile_paragrafo('Firma', 'fo:font-size="9pt"', 'fo:text-align="center"'),
    stile_paragrafo('FirmaNome', 'fo:font-size="10pt" fo:font-weight="bold"', 'fo:text-align="center"'),
    stile_paragrafo('FirmaNota', 'fo:font-size="7.5pt" fo:font-style="italic"',
                    f'fo:text-align="center" fo:margin-top="0.75cm" fo:padding-top="0.05cm" '
                    f'fo:border-top="{LINEA_SOTTILE}"'),
    stile_paragrafo('Spazio', 'fo:font-size="4pt"'),
    stile_paragrafo('Taglio', 'fo:font-size="4pt"',
                    'fo:margin-top="3cm" fo:margin-bottom="1cm" fo:border-bottom="0.2mm dashed #000000"'),
    stile_paragrafo('Intestazione', 'fo:font-size="8pt"',
                    f'fo:padding-bottom="0.08cm" fo:border-bottom="{LINEA_SOTTILE}"'),
    stile_paragrafo('NuovaPagina', paragrafo='fo:break-before="page"', padre='Sezione'),
    '<style:style style:name="Grassetto" style:family="text"><style:text-properties fo:font-weight="bold"/>'
    '</style:style>',
    '<style:style style:name="Sottolineato" style:family="text"><style:text-properties fo:font-weight="bold" '
    'style:text-underline-style="solid" style:text-underline-width="auto" style:text-underline-color="font-color"/>'
    '</style:style>',
    '<style:style style:name="CorniceLogo" style:family="graphic"><style:graphic-properties fo:border="none" '
    'style:vertical-pos="top" style:vertical-rel="baseline" fo:padding="0cm"/></style:style>',
])


def styles_xml(intestazione=None):
    """Page A4 with the report engine's margins; with a heading from the second page on when given."""
    pagina = ('<style:page-layout style:name="A4"><style:page-layout-properties fo:page-width="21cm" '
              'fo:page-height="29.7cm" fo:margin-top="1cm" fo:margin-bottom="0.8cm" fo:margin-left="2cm" '
              'fo:margin-right="2cm" style:print-orientation="portrait"/>'
              '<style:header-style><style:header-footer-properties fo:min-height="0cm" fo:margin-bottom="0.2cm"/>'
              '</style:header-style></style:page-layout>')
    if intestazione:
        maestre = ('<style:master-page style:name="Standard" style:page-layout-name="A4" '
                   'style:next-style-name="Seguenti"/>'
                   '<style:master-page style:name="Seguenti" style:page-layout-name="A4" '
                   'style:next-style-name="Seguenti">'
                   f'<style:header><text:p text:style-name="Intestazione">{intestazione}</text:p></style:header>'
                   '</style:master-page>')
    else:
        maestre = '<style:master-page style:name="Standard" style:page-layout-name="A4"/>'
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<office:document-styles {NS}>'
            '<office:font-face-decls>'
            '<style:font-face style:name="DejaVu Sans" svg:font-family="\'DejaVu Sans\'" '
            'style:font-family-generic="swiss" style:font-pitch="variable"/>'
            '<style:font-face style:name="DejaVu Serif" svg:font-family="\'DejaVu Serif\'" '
            'style:font-family-generic="roman" style:font-pitch="variable"/>'
            '</office:font-face-decls>'
            f'<office:styles>{STILI_PARAGRAFO}</office:styles>'
            f'<office:automatic-styles>{pagina}</office:automatic-styles>'
            f'<office:master-styles>{maestre}</office:master-styles>'
            '</office:document-styles>')


class Documento:
    """The body of a template, built piece by piece; table and cell styles are collected as it goes."""

    def __init__(self):
        self.corpo = []
        self.stili = {}
        self.tabelle = 0
        self.cornici = 0
        self.etichetta = 'Etichetta'

    def stile(self, famiglia, proprieta):
        chiave = (famiglia, proprieta)
        if chiave not in self.stili:
            self.stili[chiave] = f'{famiglia[0].upper()}{len(self.stili) + 1}'
        return self.stili[chiave]

    def p(self, stile, testo=''):
        self.corpo.append(f'<text:p text:style-name="{stile}">{testo}</text:p>')

    def logo(self, larghezza, altezza, nome='bkLogo', stile='Logo'):
        # A frame the program fills with the practice's picture (fitted to the frame) or removes.
        self.cornici += 1
        self.corpo.append(
            f'<text:p text:style-name="{stile}"><draw:frame draw:style-name="CorniceLogo" draw:name="{nome}" '
            f'text:anchor-type="as-char" svg:width="{larghezza}cm" svg:height="{altezza}cm" '
            f'draw:z-index="{self.cornici}"><draw:text-box><text:p text:style-name="SegnapostoLogo">'
            'Logo dello studio</text:p></draw:text-box></draw:frame></text:p>')

    def studio(self):
        self.p('Studio', '{StudioNome}')
        self.p('StudioIndirizzo', '{StudioIndirizzo} - Tel. {StudioTelefono} - P.IVA {StudioPartitaIva}')

    def tabella(self, colonne, righe, allineamento='center'):
        """colonne in mm; righe: lists of cells (see cella()), a cell may be (…, span=n) to span n columns."""
        self.tabelle += 1
        nome = f'Tabella{self.tabelle}'
        larghezza = sum(colonne)
        st = self.stile('table', f'<style:table-properties style:width="{larghezza / 10:.2f}cm" '
                                 f'table:align="{"right" if allineamento == "right" else "center"}" '
                                 'fo:margin-top="0cm" fo:margin-bottom="0cm"/>')
        x = [f'<table:table table:name="{nome}" table:style-name="{st}">']
        for c in colonne:
            sc = self.stile('table-column', f'<style:table-column-properties style:column-width="{c / 10:.2f}cm"/>')
            x.append(f'<table:table-column table:style-name="{sc}"/>')
        # A row never split between two pages (a signature box stays whole).
        sr = self.stile('table-row', '<style:table-row-properties fo:keep-together="always"/>')
        for riga in righe:
            x.append(f'<table:table-row table:style-name="{sr}">')
            for cella in riga:
                x.append(self.cella(*cella))
                for _ in range(cella[2] - 1 if len(cella) > 2 else 0):
                    x.append('<table:covered-table-cell/>')
            x.append('</table:table-row>')
        x.append('</table:table>')
        self.corpo.append(''.join(x))

    def cella(self, tipo, contenuto, span=1):
        """e/E: a label (E bold); v/V/p: a value on a line (V at the left, p smaller); t: a long value on a line; box: a value in a box; casella:
        a small box; linea: a line to write on; riquadro: a box of n lines to write in; xml/firma: as given."""
        bordo = {'v': f'fo:border-bottom="{LINEA_SOTTILE}"', 'p': f'fo:border-bottom="{LINEA_SOTTILE}"', 'V': f'fo:border-bottom="{LINEA_SOTTILE}"', 't': f'fo:border-bottom="{LINEA_SOTTILE}"',
                 'linea': f'fo:border-bottom="{LINEA_SOTTILE}"', 'riquadro': f'fo:border="{LINEA_SOTTILE}"',
                 'box': f'fo:border="{LINEA}"', 'casella': f'fo:border="{LINEA_SOTTILE}"',
                 'firma': f'fo:border="{LINEA_SOTTILE}"'}.get(tipo, 'fo:border="none"')
        imbottitura = '0.1cm' if tipo in ('box', 'firma') else '0.03cm'
        sc = self.stile('table-cell', f'<style:table-cell-properties style:vertical-align="bottom" '
                                      f'fo:padding-left="{imbottitura}" fo:padding-right="{imbottitura}" '
                                      f'fo:padding-top="0.08cm" fo:padding-bottom="0.03cm" {bordo}/>')
        span_attr = f' table:number-columns-spanned="{span}"' if span > 1 else ''
        if tipo in ('e', 'E'):
            testo = f'<text:p text:style-name="{self.etichetta if tipo == "e" else "EtichettaForte"}">' \
                    f'{escape(contenuto)}</text:p>'
        elif tipo in ('v', 'casella'):
            testo = f'<text:p text:style-name="Valore">{segnalibro(contenuto)}</text:p>'
        elif tipo == 'p':
            testo = f'<text:p text:style-name="ValorePiccolo">{segnalibro(contenuto)}</text:p>'
        elif tipo == 'V':
            testo = f'<text:p text:style-name="ValoreSinistra">{segnalibro(contenuto)}</text:p>'
        elif tipo == 't':
            testo = f'<text:p text:style-name="ValoreTesto">{segnalibro(contenuto)}</text:p>'
        elif tipo == 'box':
            testo = f'<text:p text:style-name="ValoreGrande">{segnalibro(contenuto)}</text:p>'
        elif tipo == 'xml':
            testo = contenuto
        elif tipo == 'firma':
            testo = contenuto
        elif tipo == 'riquadro':
            testo = '<text:p text:style-name="Etichetta"/>' * contenuto
        else:
            testo = '<text:p text:style-name="Etichetta"/>'
        return f'<table:table-cell table:style-name="{sc}"{span_attr} office:value-type="string">{testo}' \
               '</table:table-cell>'

    def firma(self, titolo, nome=None, nota='(timbro e firma)', larghezza=80):
        """The doctor's signature box, at the right."""
        testo = f'<text:p text:style-name="Firma">{escape(titolo)}</text:p>'
        if nome:
            testo += f'<text:p text:style-name="FirmaNome">{segnalibro(nome)}</text:p>'
        testo += f'<text:p text:style-name="FirmaNota">{escape(nota)}</text:p>'
        self.p('Spazio')
        self.tabella([larghezza], [[('firma', testo)]], allineamento='right')

    def content_xml(self, campi=()):
        automatici = []
        for (famiglia, proprieta), nome in self.stili.items():
            automatici.append(f'<style:style style:name="{nome}" style:family="{famiglia}">{proprieta}</style:style>')
        # The first paragraph opens the first page, so that the heading of the pages after it does not show on it.
        automatici.append('<style:style style:name="Prima" style:family="paragraph" style:parent-style-name="Logo" '
                          'style:master-page-name="Standard"/>')
        corpo = ''.join(self.corpo).replace('text:style-name="Logo"', 'text:style-name="Prima"', 1)
        dichiarazioni = ''
        if campi:
            dichiarazioni = '<text:user-field-decls>' + ''.join(
                f'<text:user-field-decl office:value-type="string" office:string-value="" text:name="{c}"/>'
                for c in campi) + '</text:user-field-decls>'
        return ('<?xml version="1.0" encoding="UTF-8"?>\n'
                f'<office:document-content {NS}>'
                f'<office:automatic-styles>{"".join(automatici)}</office:automatic-styles>'
                f'<office:body><office:text>{dichiarazioni}{corpo}</office:text></office:body>'
                '</office:document-content>')


def segnalibro(nome, stile=None):
    # Range bookmarks holding a few blanks, so that the place shows when the template is edited.
    s = f'<text:bookmark-start text:name="{nome}"/><text:s text:c="3"/><text:bookmark-end text:name="{nome}"/>'
    return f'<text:span text:style-name="{stile}">{s}</text:span>' if stile else s


def campo(nome):
    return f'<text:user-field-get text:name="{nome}"></text:user-field-get>'


def coppie(*righe):
    """Rows of two label/value pairs, as the report engine lays them (33 + 50 mm twice)."""
    return [[('e', a), ('p', b), ('', ''), ('e', c), ('p', d)] if c else
            [('e', a), ('p', b), ('', ''), ('', ''), ('', '')] for a, b, c, d in righe]


def lunghe(*righe, etichetta='E'):
    """Rows of a label and a long value (50 + 120 mm)."""
    return [[(etichetta, a), ('t', b)] for a, b in righe]


def esami(*righe):
    """An exam's result and its notes on one line (45 + 60 + 10 + 55 mm)."""
    return [[('E', nome), ('t', esito), ('e', ' Note'), ('t', note)] for nome, esito, note in righe]


ESAMI = [45, 60, 10, 55]


COPPIE = [33, 50, 4, 33, 50]
LUNGHE = [50, 120]


def anagrafica_certificato(d):
    d.tabella([24, 66, 2, 25, 53], [
        [('e', 'Cognome'), ('v', 'bkCognome'), ('', ''), ('e', 'Nome'), ('v', 'bkNome')],
        [('e', 'Nato/a a'), ('v', 'bkComuneNascita'), ('', ''), ('e', 'il'), ('v', 'bkDataNascita')],
        [('e', 'Residente a'), ('v', 'bkComuneResidenza'), ('', ''), ('e', 'in'), ('v', 'bkIndirizzoResidenza')],
        [('e', 'Documento'), ('v', 'bkDocumentoIdentita'), ('', ''), ('e', 'Codice fiscale'),
         ('v', 'bkCodiceFiscale')],
    ])


def intestazione_certificato(d, titolo, sottotitolo):
    d.logo(17, 2.7)
    d.studio()
    d.p('Titolo', escape(titolo))
    d.p('Sottotitolo', escape(sottotitolo))
    anagrafica_certificato(d)


def certificato_agonistico():
    d = Documento()
    intestazione_certificato(d, 'CERTIFICATO DI IDONEITÀ ALLA PRATICA DI ATTIVITÀ SPORTIVA AGONISTICA',
                             '(D.M. 18 febbraio 1982 - Norme per la tutela sanitaria dell\'attività sportiva '
                             'agonistica)')
    d.p('Testo', escape('Si certifica che il/la soggetto sopra indicato/a, sulla base della visita medica da me '
                        'effettuata e dei risultati degli accertamenti previsti dal D.M. 18 febbraio 1982 e '
                        'successive modificazioni, non presenta controindicazioni in atto alla pratica '
                        'dell\'attività sportiva agonistica dello sport:'))
    d.tabella([170], [[('box', 'bkSport1')]])
    d.p('Spazio')
    d.tabella([72, 28, 70], [
        [('e', 'Il presente certificato ha validità di'), ('v', 'bkMesivalidita'), ('e', ' dalla data della visita')],
    ])
    d.tabella([30, 34, 106], [
        [('e', 'e scade il'), ('v', 'bkDataScadenza'), ('', '')],
        [('e', 'Data della visita'), ('v', 'bkDataVisita'), ('', '')],
    ])
    d.firma('Il Medico Visitatore', 'bkNomeMedico')
    d.p('Spazio')
    d.tabella([40, 130], [[('e', 'Azienda sanitaria locale'), ('v', 'bkNomeASL')]])
    d.p('TestoPiccolo', escape('Il certificato è conservato dalla società sportiva di appartenenza; il medico '
                               'conserva per almeno cinque anni la documentazione degli accertamenti eseguiti.'))
    return d


def certificato_non_agonistico():
    d = Documento()
    intestazione_certificato(d, 'CERTIFICATO DI IDONEITÀ ALL\'ATTIVITÀ SPORTIVA NON AGONISTICA',
                             '(D.M. 24 aprile 2013 e Linee guida del Ministero della Salute dell\'8 agosto 2014)')
    d.p('Testo', escape('Il/la soggetto sopra indicato/a, sulla base della visita medica da me effettuata, dei '
                        'valori di pressione arteriosa rilevati e del referto dell\'elettrocardiogramma eseguito, '
                        'non presenta controindicazioni in atto alla pratica di attività sportiva non agonistica.'))
    d.tabella([30, 140], [[('e', 'Attività praticata'), ('v', 'bkSport1')]])
    d.tabella([72, 28, 70], [
        [('e', 'Il presente certificato ha validità di'), ('v', 'bkMesivalidita'), ('e', ' dalla data del rilascio')],
    ])
    d.tabella([30, 34, 106], [
        [('e', 'e scade il'), ('v', 'bkDataScadenza'), ('', '')],
        [('e', 'Data'), ('v', 'bkDataVisita'), ('', '')],
    ])
    d.firma('Il Medico', 'bkNomeMedico')
    return d


def certificato_non_idoneita():
    d = Documento()
    intestazione_certificato(d, 'CERTIFICATO DI NON IDONEITÀ ALLA PRATICA DI ATTIVITÀ SPORTIVA AGONISTICA',
                             '(D.M. 18 febbraio 1982, art. 5 e 6)')
    d.p('Spazio')
    d.tabella([136, 34], [[('e', 'Si certifica che il/la soggetto sopra indicato/a, sottoposto/a in data'),
                           ('v', 'bkDataVisita')]])
    d.p('Testo', escape('a visita medica per l\'accertamento dell\'idoneità alla pratica agonistica dello sport:'))
    d.tabella([170], [[('box', 'bkSport1')]])
    d.p('Esito', 'è risultato/a NON IDONEO/A')
    d.p('Etichetta', 'Diagnosi (comunicata all\'interessato/a):')
    # Written by hand: a box of a few lines.
    d.tabella([170], [[('riquadro', 6)]])
    d.p('Testo', escape('Avverso il presente giudizio l\'interessato/a può proporre ricorso, entro trenta giorni '
                        'dal ricevimento, alla Commissione regionale d\'appello. Copia del certificato è trasmessa '
                        'alla società sportiva di appartenenza e all\'Azienda sanitaria locale:'))
    d.tabella([170], [[('v', 'bkNomeASL')]])
    d.firma('Il Medico Visitatore', 'bkNomeMedico')
    return d


def ricevuta():
    d = Documento()
    d.etichetta = 'EtichettaGrande'
    for copia, chi in ((1, 'per il cliente'), (2, 'per lo studio')):
        d.tabella([60, 110], [[
            ('xml', '<text:p text:style-name="LogoRicevuta">'
                    f'<draw:frame draw:style-name="CorniceLogo" draw:name="bkLogo{"" if copia == 1 else copia}" '
                    'text:anchor-type="as-char" svg:width="4.5cm" svg:height="1.4cm" '
                    f'draw:z-index="{copia}"><draw:text-box><text:p text:style-name="SegnapostoLogo">'
                    'Logo</text:p></draw:text-box></draw:frame></text:p>'),
            ('xml', '<text:p text:style-name="StudioDestra">{StudioNome}</text:p>'
                    '<text:p text:style-name="StudioDestraPiccolo">{StudioIndirizzo}</text:p>'
                    '<text:p text:style-name="StudioDestraPiccolo">'
                    'Tel. {StudioTelefono} - P.IVA {StudioPartitaIva}</text:p>'),
        ]])
        d.tabella([85, 85], [[
            ('xml', '<text:p text:style-name="TitoloRicevuta">RICEVUTA</text:p>'),
            ('xml', f'<text:p text:style-name="CopiaRicevuta">Copia {chi}</text:p>'),
        ]])
        # The number of the register of receipts (empty for a record printed without an issued receipt).
        d.tabella([10, 30, 130], [[('e', 'N.'), ('v', f'bkNumero{copia}'), ('', '')]])
        d.p('Spazio')
        d.tabella([25, 145], [[('e', 'Ricevo da'), ('V', f'bkCognome{copia}')]])
        d.p('Spazio')
        d.tabella([25, 145], [[('e', 'la somma di €'), ('xml', '<text:p text:style-name="ValoreTesto">'
                                                             f'{segnalibro(f"bkImportoInCifre{copia}", "Sottolineato")}'
                                                             '</text:p>')]])
        d.tabella([25, 145], [[('e', ''), ('xml', '<text:p text:style-name="ValoreTesto">(euro '
                                                  f'{segnalibro(f"bkImportoInLettere{copia}", "Grassetto")})'
                                                  '</text:p>')]])
        d.p('Spazio')
        d.tabella([25, 145], [[('e', 'per'), ('t', f'bkMotivazione{copia}')]])
        d.p('TestoPiccolo', segnalibro(f'bkPagamento{copia}'))
        d.p('TestoPiccolo', segnalibro(f'bkEsenzione{copia}'))
        d.p('TestoPiccolo', segnalibro(f'bkBollo{copia}'))
        d.tabella([12, 30, 48, 80], [[('e', 'Data'), ('v', f'bkData{copia}'), ('', ''),
                                      ('xml', '<text:p text:style-name="Firma">Firma</text:p>'
                                              '<text:p text:style-name="FirmaNota"/>')]])
        if copia == 1:
            d.p('Taglio')
    return d


def cartella():
    d = Documento()
    d.logo(17, 2.2)
    d.p('Titolo', 'SCHEDA DI VALUTAZIONE MEDICO SPORTIVA')
    d.p('Sottotitolo', '(art. 4 - D.M. 18 febbraio 1982)')
    d.tabella([110, 22, 16, 4, 18], [[('', ''), ('e', 'Cartella Nr.'), ('v', 'bkNumeroCartella'), ('e', '/'),
                                      ('v', 'bkAnnoCartella')]])
    d.tabella(COPPIE, coppie(
        ('Cognome', 'bkCognome', 'Nome', 'bkNome'),
        ('Luogo di nascita', 'bkComuneNascita', 'Data di nascita', 'bkDataNascita'),
        ('Comune di residenza', 'bkComuneResidenza', 'Indirizzo', 'bkIndirizzoResidenza'),
        ('Documento d\'identità', 'bkDocumentoIdentita', 'Codice fiscale', 'bkCodiceFiscale'),
        ('Sport praticato', 'bkSport', 'Società sportiva', 'bkSocieta'),
        ('Telefono', 'bkTelefono', 'Cellulare', 'bkCellulare'),
    ))
    d.p('Spazio')
    # Year and place of the previous visit in one line: a blank always between them.
    d.tabella([5, 30, 5, 130], [[
        ('casella', 'bkIsPrimaVisita'), ('e', ' Prima visita'), ('casella', 'bkIsPrecedenteVisita'),
        ('xml', '<text:p text:style-name="Etichetta"> Visita precedente: anno '
                f'{segnalibro("bkAnnoPrecedenteVisita", "Sottolineato")} presso '
                f'{segnalibro("bkLuogoPrecedenteVisita", "Sottolineato")}</text:p>'),
    ]])
    d.p('Sezione', 'ANAMNESI')
    d.tabella(COPPIE, coppie(
        ('Livello', 'bkAnamnesiSportivaLivello', 'Da quanto tempo', 'bkAnamnesiSportivaDaQuantoTempo'),
        ('Volte a settimana', 'bkAnamnesiSportivaFrequenzaSettimanale', 'Ore per seduta', 'bkAnamnesiSportivaDurata'),
    ))
    d.tabella(LUNGHE, lunghe(('Anamnesi familiare', 'bkAnamnesiFamiliare'),
                             ('Anamnesi fisiologica', 'bkAnamnesiFisiologica')))
    d.tabella(COPPIE, coppie(
        ('Attività svolta', 'bkAttivitaSvolta', 'Menarca', 'bkMenarca'),
        ('Ultima mestruazione', 'bkDUM', 'Fumo', 'bkFumo'),
        ('Alcol', 'bkAlcol', None, None),
    ))
    d.tabella(LUNGHE, lunghe(('Infortuni', 'bkInfortuni'), ('Interventi chirurgici', 'bkInterventiChirurgici'),
                             ('Malattie e ricoveri', 'bkMalattieRicoveri'), ('Sintomi attuali', 'bkSintomiAttuali'),
                             ('Terapie in atto', 'bkTerapieAtto')))
    d.p('Spazio')
    d.tabella([12, 30, 48, 80], [[('e', 'Data'), ('v', 'bkDataCartella'), ('', ''),
                                  ('xml', '<text:p text:style-name="Etichetta"/><text:p text:style-name="FirmaNota">'
                                          'Firma del dichiarante (o di chi esercita la potestà)</text:p>')]])
    d.p('TestoPiccolo', escape('Il/la sottoscritto/a dichiara di aver risposto in modo veritiero alle domande '
                               'dell\'anamnesi e acconsente al trattamento dei propri dati personali e sanitari, ai '
                               'sensi del Regolamento (UE) 2016/679, per le finalità della visita di idoneità e per '
                               'gli adempimenti di legge a essa collegati.'))
    d.p('Sezione', 'SPIROMETRIA ED ESAME URINE')
    d.tabella(COPPIE, coppie(
        ('PEF (l/s)', 'bkSpirometriaPiccoFlussoEspiratorio', 'CVF (l)', 'bkSpirometriaCapacitaVitaleForzata'),
        ('VEMS (l)', 'bkSpirometriaVolumeEspiratorioMax', 'Indice di Tiffeneau', 'bkSpirometriaIndiceTiffenau'),
        ('MVV (l/min)', 'bkSpirometriaVentilazioneVolontariaMax', 'Spirografia', 'bkSpirometriaSpirografia'),
    ))
    d.tabella(LUNGHE, lunghe(('Esito spirometria', 'bkSpirometria'), ('Note spirometria', 'bkSpirometriaNote')))
    d.tabella(ESAMI, esami(('Esame urine', 'bkEsameUrine', 'bkEsameUrineNote')))

    d.p('NuovaPagina', 'ESAME OBIETTIVO')
    d.tabella(COPPIE, coppie(
        ('Trofismo', 'bkTrofismo', 'Peso (kg)', 'bkPeso'),
        ('Statura (cm)', 'bkAltezza', 'BMI', 'bkBMI'),
        ('Circonf. addome (cm)', 'bkCirconferenzaAddominale', 'P.A. a riposo', 'bkPARiposo'),
    ))
    d.tabella(LUNGHE, lunghe(('Apparato locomotore', 'bkApparatoLocomotore'),
                             ('Apparato respiratorio', 'bkApparatoRespiratorio'),
                             ('Apparato cardiocircolatorio', 'bkApparatoCardiocircolatorio'),
                             ('Addome e organi genitali', 'bkAddomeOrganiGenitali'), ('Arti', 'bkArti')))
    d.tabella([33, 30, 3, 13, 12, 1, 13, 12, 1, 13, 12, 1, 13, 12, 1], [[
        ('e', 'Acuità visiva'), ('v', 'bkAcuitaVisiva'), ('', ''), ('e', 'nat. OD'), ('v', 'bkNaturaleOD'),
        ('', ''), ('e', 'OS'), ('v', 'bkNaturaleOS'), ('', ''), ('e', 'corr. OD'), ('v', 'bkCorrettaOD'), ('', ''),
        ('e', 'OS'), ('v', 'bkCorrettaOS'), ('', '')]])
    d.tabella(COPPIE, coppie(('Senso cromatico', 'bkSensoCromatico', 'Udito', 'bkUdito')))
    d.tabella(LUNGHE, lunghe(('Conclusioni', 'bkEsameObiettivoConclusioni'), ('Note', 'bkVisitaMedicaNote'),
                             ('Note importanti', 'bkNoteImportanti')))
    d.firma('Il Medico', nota='(timbro e firma)')
    d.p('Sezione', 'ELETTROCARDIOGRAMMA')
    d.tabella([33, 20, 3, 10, 20, 3, 10, 20, 3, 22, 26], [
        [('e', 'A riposo: FC'), ('v', 'bkECGRiposoFC'), ('', ''), ('e', 'PQ'), ('v', 'bkECGRiposoPQ'), ('', ''),
         ('e', 'QT'), ('v', 'bkECGRiposoQT'), ('', ''), ('', ''), ('', '')],
        [('e', 'Da sforzo: FC max'), ('v', 'bkECGSforzoFCMax'), ('', ''), ('e', 'PQ'), ('v', 'bkECGSforzoPQ'),
         ('', ''), ('e', 'QT'), ('v', 'bkECGSforzoQT'), ('', ''), ('e', 'FC 60"-90"'), ('v', 'bkECGSforzoFC6090')],
        [('e', 'I.R.I.'), ('v', 'bkECGSforzoIRI'), ('', ''), ('v', 'bkECGSforzoIRI_Valutazione', 5), ('', '', 3)],
    ])
    d.tabella(LUNGHE, lunghe(('Conclusioni ECG a riposo', 'bkECGRiposoConclusioni'),
                             ('Note ECG a riposo', 'bkECGRipotoNote'),
                             ('Conclusioni ECG da sforzo', 'bkECGSforzoConclusioni'),
                             ('Note ECG da sforzo', 'bkECGSforzoNote')))
    d.p('Sezione', 'ULTERIORI ESAMI SPECIALISTICI OBBLIGATORI')
    d.tabella(ESAMI, esami(('Audiometria', 'bkAudiometria', 'bkAudiometriaNote'),
                            ('Esame neurologico', 'bkEsameNeurologico', 'bkEsameNeurologicoNote'),
                            ('Elettroencefalogramma', 'bkElettroencefalogramma', 'bkElettroencefalogrammaNote'),
                            ('Esame otorinolaringoiatrico', 'bkEsameOtorinolaringoiatrico',
                             'bkEsameOtorinolaringoiatricoNote'),
                            ('Visita oculistica', 'bkVisitaOculistica', 'bkVisitaOculisticaNote')))
    d.p('Sezione', 'EVENTUALI ESAMI INTEGRATIVI')
    d.tabella(ESAMI, esami(('Elettrocardiogramma', 'bkElettrocardiogramma', 'bkElettrocardiogrammaNote'),
                            ('Ecocardiogramma', 'bkEcocardiogramma', 'bkEcocardiogrammaNote'),
                            ('Ergometria massimale', 'bkErgometriaMassimale', 'bkErgometriaMassimaleNote'),
                            ('ECG dinamico 24h', 'bkECGDinamico24h', 'bkECGDinamico24hNote')))
    d.p('Sezione', 'GIUDIZIO CONCLUSIVO')
    d.p('Testo', segnalibro('bkGiudizioPremessa'))
    d.tabella([116, 28, 26], [[('v', 'bkSport1'), ('xml', '<text:p text:style-name="Etichetta">'
                                                          f'{segnalibro("bkGiudizioPeriodo")}</text:p>'),
                               ('v', 'bkPeriodoValidita')]])
    d.p('Esito', segnalibro('bkGiudizioConclusivo'))
    d.firma('Il Medico', nota='(Timbro e Firma del Medico)')
    return d


INTESTAZIONE_CARTELLA = (f'Cartella Nr. <text:span text:style-name="Grassetto">{campo("bkNumeroCartella")}'
                         f'</text:span> / <text:span text:style-name="Grassetto">{campo("bkAnnoCartella")}</text:span>'
                         f'<text:tab/>Atleta <text:span text:style-name="Grassetto">{campo("bkCognome")} '
                         f'{campo("bkNome")}</text:span>')

DOCUMENTI = [
    ('CartellaSanitaria', 'Scheda di valutazione medico sportiva', cartella, INTESTAZIONE_CARTELLA,
     ('bkNumeroCartella', 'bkAnnoCartella', 'bkCognome', 'bkNome')),
    ('CertificatoIdoneitaAgonistica', 'Certificato di idoneità alla pratica sportiva agonistica',
     certificato_agonistico, None, ()),
    ('CertificatoNonIdoneitaAgonistica', 'Certificato di non idoneità alla pratica sportiva agonistica',
     certificato_non_idoneita, None, ()),
    ('CertificatoIdoneitaNonAgonistica', 'Certificato di idoneità all\'attività sportiva non agonistica',
     certificato_non_agonistico, None, ()),
    ('Ricevuta', 'Ricevuta', ricevuta, None, ()),
]

MANIFEST = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" '
            'manifest:version="1.3">'
            '<manifest:file-entry manifest:full-path="/" manifest:version="1.3" '
            'manifest:media-type="application/vnd.oasis.opendocument.text"/>'
            '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>'
            '<manifest:file-entry manifest:full-path="styles.xml" manifest:media-type="text/xml"/>'
            '<manifest:file-entry manifest:full-path="meta.xml" manifest:media-type="text/xml"/>'
            '</manifest:manifest>')


def meta(titolo):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<office:document-meta xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
            'xmlns:dc="http://purl.org/dc/elements/1.1/" office:version="1.3">'
            f'<office:meta><dc:title>{escape(titolo)}</dc:title></office:meta></office:document-meta>')


def scrivi(percorso, parti):
    with zipfile.ZipFile(percorso, 'w') as z:
        for nome, dati in parti:
            info = zipfile.ZipInfo(nome, date_time=(2026, 1, 1, 0, 0, 0))
            # The mimetype first and stored, as the format asks.
            info.compress_type = zipfile.ZIP_STORED if nome == 'mimetype' else zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            z.writestr(info, dati.encode('utf-8'))


def main():
    for nome, titolo, costruisci, intestazione, campi in DOCUMENTI:
        d = costruisci()
        scrivi(os.path.join(DEST, nome + '.odt'), [
            ('mimetype', 'application/vnd.oasis.opendocument.text'),
            ('META-INF/manifest.xml', MANIFEST),
            ('content.xml', d.content_xml(campi)),
            ('styles.xml', styles_xml(intestazione)),
            ('meta.xml', meta(titolo)),
        ])


if __name__ == '__main__':
    main()
