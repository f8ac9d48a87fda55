#!/usr/bin/env python3
"""Writes the spreadsheet templates of the statistics into resources/modelli/ (run again after editing them).

StatisticaTrimestraleTabellaA/B.xlsx: headings, group names, totals as formulas, merged cells, print settings;
the program writes the quarter (A2), the year (B2), the department (G2), the counts (H..Y of the group rows),
the date and the responsible person. ElencoCartelle.xlsx: title and column headings; the records from row 3.
ScadenzeCertificati.xlsx: title, the period (A2, written by the program), column headings; the certificates from
row 4.
"""
import os
import zipfile
from xml.sax.saxutils import escape

QUI = os.path.dirname(os.path.abspath(__file__))
DEST = os.path.join(QUI, '..', 'resources', 'modelli')
NS = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
NSR = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'

STILI = f'''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="{NS}">
<fonts count="3"><font><sz val="10"/><name val="Arial"/><family val="2"/></font><font><b/><sz val="10"/><name val="Arial"/><family val="2"/></font><font><b/><sz val="13"/><name val="Arial"/><family val="2"/></font></fonts>
<fills count="3"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill><fill><patternFill patternType="solid"><fgColor rgb="FFDCE6F1"/><bgColor indexed="64"/></patternFill></fill></fills>
<borders count="2"><border><left/><right/><top/><bottom/><diagonal/></border><border><left style="thin"><color auto="1"/></left><right style="thin"><color auto="1"/></right><top style="thin"><color auto="1"/></top><bottom style="thin"><color auto="1"/></bottom><diagonal/></border></borders>
<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>
<cellXfs count="9">
<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>
<xf numFmtId="0" fontId="2" fillId="0" borderId="0" xfId="0" applyFont="1"/>
<xf numFmtId="0" fontId="1" fillId="2" borderId="1" xfId="0" applyFont="1" applyFill="1" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="center" wrapText="1"/></xf>
<xf numFmtId="1" fontId="0" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyBorder="1" applyAlignment="1"><alignment horizontal="center"/></xf>
<xf numFmtId="0" fontId="0" fillId="0" borderId="1" xfId="0" applyBorder="1" applyAlignment="1"><alignment horizontal="left" vertical="center"/></xf>
<xf numFmtId="1" fontId="1" fillId="2" borderId="1" xfId="0" applyNumberFormat="1" applyFont="1" applyFill="1" applyBorder="1" applyAlignment="1"><alignment horizontal="center"/></xf>
<xf numFmtId="49" fontId="0" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyBorder="1"/>
<xf numFmtId="1" fontId="0" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyBorder="1"/>
<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/>
</cellXfs>
<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>
</styleSheet>'''

TITOLO, INTESTAZIONE, CONTO, ETICHETTA, TOTALE, TESTO, NUMERO, GRASSETTO = 1, 2, 3, 4, 5, 6, 7, 8


def colonna(n):
    s = ''
    n += 1
    while n:
        n, r = divmod(n - 1, 26)
        s = chr(65 + r) + s
    return s


class Foglio:
    def __init__(self):
        self.celle = {}  # (riga, col) -> xml
        self.stringhe = []
        self.unioni = []

    def testo(self, rif, valore, stile=0):
        c, r = self._indici(rif)
        if valore not in self.stringhe:
            self.stringhe.append(valore)
        self.celle[(r, c)] = f'<c r="{rif}" s="{stile}" t="s"><v>{self.stringhe.index(valore)}</v></c>'

    def formula(self, rif, formula, stile=0):
        c, r = self._indici(rif)
        self.celle[(r, c)] = f'<c r="{rif}" s="{stile}"><f>{escape(formula)}</f><v>0</v></c>'

    def vuota(self, rif, stile):
        c, r = self._indici(rif)
        self.celle[(r, c)] = f'<c r="{rif}" s="{stile}"/>'

    def unisci(self, da, a, stile=None):
        self.unioni.append(f'{da}:{a}')
        if stile is not None:
            c0, r0 = self._indici(da)
            c1, r1 = self._indici(a)
            for r in range(r0, r1 + 1):
                for c in range(c0, c1 + 1):
                    if (r, c) not in self.celle:
                        self.vuota(f'{colonna(c)}{r}', stile)

    @staticmethod
    def _indici(rif):
        i = 0
        while rif[i].isalpha():
            i += 1
        c = 0
        for ch in rif[:i]:
            c = c * 26 + ord(ch) - 64
        return c - 1, int(rif[i:])

    def xml(self, colonne, dopo_dati, riquadro=''):
        righe = {}
        for (r, c), x in self.celle.items():
            righe.setdefault(r, []).append((c, x))
        dati = ''.join(f'<row r="{r}">' + ''.join(x for _, x in sorted(v)) + '</row>' for r, v in sorted(righe.items()))
        unioni = ''
        if self.unioni:
            unioni = f'<mergeCells count="{len(self.unioni)}">' + ''.join(
                f'<mergeCell ref="{u}"/>' for u in self.unioni) + '</mergeCells>'
        return (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                f'<worksheet xmlns="{NS}" xmlns:r="{NSR}"><sheetPr><pageSetUpPr fitToPage="1"/></sheetPr>'
                f'<dimension ref="A1:Z2"/><sheetViews><sheetView workbookViewId="0">{riquadro}</sheetView></sheetViews>'
                f'<sheetFormatPr defaultRowHeight="12.75"/><cols>{colonne}</cols><sheetData>{dati}</sheetData>'
                f'{unioni}{dopo_dati}</worksheet>')

    def sst(self):
        return (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<sst xmlns="{NS}" count="{len(self.stringhe)}" '
                f'uniqueCount="{len(self.stringhe)}">' + ''.join(
                    f'<si><t xml:space="preserve">{escape(s)}</t></si>' for s in self.stringhe) + '</sst>')


def pacchetto(nome, nome_foglio, foglio, foglio_xml, nomi_definiti):
    tipi = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>'
            '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
            '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
            '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
            '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
            '</Types>')
    rels = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>'
            '</Relationships>')
    cartella = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<workbook xmlns="{NS}" xmlns:r="{NSR}">'
                f'<bookViews><workbookView/></bookViews><sheets><sheet name="{nome_foglio}" sheetId="1" r:id="rId1"/></sheets>'
                f'<definedNames>{nomi_definiti}</definedNames><calcPr calcId="191029"/></workbook>')
    rels_cartella = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                     '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                     '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>'
                     '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>'
                     '<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>'
                     '</Relationships>')
    percorso = os.path.join(DEST, nome + '.xlsx')
    with zipfile.ZipFile(percorso, 'w', zipfile.ZIP_DEFLATED) as z:
        fisso = (1980, 1, 1, 0, 0, 0)  # the same bytes on every run
        for parte, testo in [('[Content_Types].xml', tipi), ('_rels/.rels', rels), ('xl/workbook.xml', cartella),
                             ('xl/_rels/workbook.xml.rels', rels_cartella), ('xl/styles.xml', STILI),
                             ('xl/sharedStrings.xml', foglio.sst()), ('xl/worksheets/sheet1.xml', foglio_xml)]:
            info = zipfile.ZipInfo(parte, fisso)
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, testo.encode('utf-8'))


STAMPA = ('<printOptions horizontalCentered="1"/><pageMargins left="0.4" right="0.4" top="0.6" bottom="0.6" '
          'header="0.3" footer="0.3"/><pageSetup paperSize="9" orientation="landscape" fitToWidth="1" fitToHeight="0"/>'
          '<headerFooter><oddFooter>&amp;CPagina &amp;P di &amp;N</oddFooter></headerFooter>')


def tabella(lettera, prima, gruppi):
    f = Foglio()
    ultima = prima + len(gruppi) - 1
    f.testo('A1', f'STATISTICA TRIMESTRALE - TABELLA {lettera}', TITOLO)
    f.unisci('A1', 'Z1')
    f.vuota('A2', GRASSETTO)
    f.vuota('B2', GRASSETTO)
    f.vuota('G2', GRASSETTO)
    f.unisci('G2', 'Z2')
    f.testo('A4', 'Certificati di idoneità rilasciati nel trimestre per esito, sesso, fascia di età e gruppo di sport'
            + (' (sport della tabella A)' if lettera == 'A' else ' (sport della tabella B)'), 0)
    f.unisci('A4', 'Z4')
    h = prima - 3
    f.testo(f'A{h}', 'Gruppo di sport', INTESTAZIONE)
    f.unisci(f'A{h}', f'G{h + 2}', INTESTAZIONE)
    for i, esito in enumerate(['Idoneo', 'Sospeso', 'Non Idoneo']):
        c0 = 7 + 6 * i
        f.testo(f'{colonna(c0)}{h}', esito, INTESTAZIONE)
        f.unisci(f'{colonna(c0)}{h}', f'{colonna(c0 + 5)}{h}', INTESTAZIONE)
        for j, sesso in enumerate(['Maschi', 'Femmine']):
            c1 = c0 + 3 * j
            f.testo(f'{colonna(c1)}{h + 1}', sesso, INTESTAZIONE)
            f.unisci(f'{colonna(c1)}{h + 1}', f'{colonna(c1 + 2)}{h + 1}', INTESTAZIONE)
            for k, fascia in enumerate(['< 18', '18 - 39', '≥ 40']):
                f.testo(f'{colonna(c1 + k)}{h + 2}', fascia, INTESTAZIONE)
    f.testo(f'Z{h}', 'Totale', INTESTAZIONE)
    f.unisci(f'Z{h}', f'Z{h + 2}', INTESTAZIONE)
    for n, gruppo in enumerate(gruppi):
        r = prima + n
        f.testo(f'A{r}', gruppo, ETICHETTA)
        f.unisci(f'A{r}', f'G{r}', ETICHETTA)
        for c in range(7, 25):
            f.vuota(f'{colonna(c)}{r}', CONTO)
        f.formula(f'Z{r}', f'SUM(H{r}:Y{r})', TOTALE)
    t = ultima + 1
    f.testo(f'A{t}', 'Totale', INTESTAZIONE)
    f.unisci(f'A{t}', f'G{t}', INTESTAZIONE)
    for c in range(7, 26):
        f.formula(f'{colonna(c)}{t}', f'SUM({colonna(c)}{prima}:{colonna(c)}{ultima})', TOTALE)
    piede = t + 2
    f.vuota(f'A{piede}', 0)
    f.vuota(f'J{piede}', GRASSETTO)
    f.unisci(f'J{piede}', f'Z{piede}')
    colonne = ('<col min="1" max="1" width="16" customWidth="1"/><col min="2" max="7" width="4" customWidth="1"/>'
               '<col min="8" max="25" width="7" customWidth="1"/><col min="26" max="26" width="9" customWidth="1"/>')
    nomi = f'<definedName name="_xlnm.Print_Area" localSheetId="0">\'Tabella {lettera}\'!$A$1:$Z${piede}</definedName>'
    pacchetto(f'StatisticaTrimestraleTabella{lettera}', f'Tabella {lettera}', f, f.xml(colonne, STAMPA), nomi)


def stili_colonne(*gruppi):
    """Widths and styles of the columns (first, last, width, style): the rows the program adds take the style."""
    return ''.join(f'<col min="{a}" max="{b}" width="{w}" style="{s}" customWidth="1"/>' for a, b, w, s in gruppi)


def pacchetto_con_intestazione(nome, foglio, f, colonne, righe):
    """A list's workbook: its first righe rows frozen on screen and repeated on every printed page."""
    riquadro = (f'<pane ySplit="{righe}" topLeftCell="A{righe + 1}" activePane="bottomLeft" '
                'state="frozen"/>')
    nomi = f"<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"0\">'{foglio}'!$1:${righe}</definedName>"
    pacchetto(nome, foglio, f, f.xml(colonne, STAMPA, riquadro), nomi)


def elenco():
    f = Foglio()
    f.testo('A1', 'ELENCO CARTELLE', TITOLO)
    f.unisci('A1', 'I1')
    for i, titolo in enumerate(['Numero', 'Anno', 'Data visita', 'Dottore', 'Atleta', 'Data nascita', 'Sesso',
                                'Società', 'Sport']):
        f.testo(f'{colonna(i)}2', titolo, INTESTAZIONE)
    # Column styles: the rows the program adds take them (numbers for A and B, text for the others).
    colonne = stili_colonne((1, 2, 8, NUMERO), (3, 3, 11, TESTO), (4, 5, 28, TESTO), (6, 7, 11, TESTO),
                            (8, 9, 28, TESTO))
    pacchetto_con_intestazione('ElencoCartelle', 'Elenco', f, colonne, 2)


def scadenze():
    f = Foglio()
    f.testo('A1', 'SCADENZE CERTIFICATI', TITOLO)
    f.unisci('A1', 'G1')
    f.vuota('A2', GRASSETTO)
    f.unisci('A2', 'G2')
    for i, titolo in enumerate(['Atleta', 'Data nascita', 'Telefono', 'Società', 'Sport', 'Data visita',
                                'Scadenza']):
        f.testo(f'{colonna(i)}3', titolo, INTESTAZIONE)
    # Column styles for the rows the program adds (all texts: dates as the program shows them).
    colonne = stili_colonne((1, 1, 28, TESTO), (2, 2, 11, TESTO), (3, 3, 24, TESTO), (4, 4, 28, TESTO),
                            (5, 5, 20, TESTO), (6, 7, 11, TESTO))
    pacchetto_con_intestazione('ScadenzeCertificati', 'Scadenze', f, colonne, 3)


if __name__ == '__main__':
    os.makedirs(DEST, exist_ok=True)
    tabella('A', 21, ['Automobilismo', 'Bocce', 'Golf', 'Motociclismo', 'Altri sport di squadra',
                      'Altri sport individuali', 'Atleti disabili'])
    tabella('B', 24, ['Atletica leggera', 'Calcio', 'Ciclismo', 'Nuoto', 'Pallacanestro', 'Pallavolo', 'Tennis',
                      'Altri sport di squadra', 'Altri sport individuali', 'Atleti disabili'])
    elenco()
    scadenze()
