# Ergalon's spreadsheet writer inside LibreOffice. The program copies this file into the private profile of a
# headless LibreOffice (user/Scripts/python) and runs ScriviFoglio through its script URL; beside the profile's
# "user" folder it leaves lavoro.json:
#   {"file": workbook path,
#    "blocchi": [{"colonna": c, "riga": r, "valori": [[value, ...], ...]}, ...],   (0-based, row by row)
#    "formati": [{"colonna1": c, "riga1": r, "colonna2": c, "riga2": r, "formato": "0"}, ...],
#    "fogli": [{"nome": name, "valori": [[text, ...], ...]}, ...]}   (further sheets, added after the others
#    unless the workbook has one of that name)
# Texts are set as texts (never read as numbers, dates or formulas), numbers as numbers, on the first sheet. Every
# formula is then recalculated and the workbook stored in its own format. The outcome goes to esito.json
# ({"ok": true} or {"errore": text}): LibreOffice itself has no way to hand it back.
import json
import os
import traceback

import uno
from com.sun.star.beans import PropertyValue


def _proprieta(**valori):
    lista = []
    for nome, valore in valori.items():
        p = PropertyValue()
        p.Name = nome
        p.Value = valore
        lista.append(p)
    return tuple(lista)


def _chiave_formato(doc, formato):
    formati = doc.NumberFormats
    locale = uno.createUnoStruct("com.sun.star.lang.Locale")
    chiave = formati.queryKey(formato, locale, False)
    if chiave == -1:
        chiave = formati.addNew(formato, locale)
    return chiave


def _scrivi(ctx, lavoro):
    desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    url = uno.systemPathToFileUrl(lavoro["file"])
    # No macro of the workbook runs, no link is updated.
    doc = desktop.loadComponentFromURL(url, "_blank", 0,
                                       _proprieta(Hidden=True, MacroExecutionMode=0, UpdateDocMode=0))
    if doc is None or not hasattr(doc, "Sheets"):
        raise RuntimeError("il file non si apre come foglio di calcolo")
    try:
        foglio = doc.Sheets.getByIndex(0)
        for blocco in lavoro["blocchi"]:
            righe = tuple(tuple(riga) for riga in blocco["valori"])
            area = foglio.getCellRangeByPosition(blocco["colonna"], blocco["riga"],
                                                 blocco["colonna"] + len(righe[0]) - 1,
                                                 blocco["riga"] + len(righe) - 1)
            area.setDataArray(righe)
        for f in lavoro["formati"]:
            area = foglio.getCellRangeByPosition(f["colonna1"], f["riga1"], f["colonna2"], f["riga2"])
            area.NumberFormat = _chiave_formato(doc, f["formato"])
        for nuovo in lavoro.get("fogli", []):
            righe = tuple(tuple(riga) for riga in nuovo["valori"])
            if doc.Sheets.hasByName(nuovo["nome"]) or not righe or not righe[0]:
                continue
            doc.Sheets.insertNewByName(nuovo["nome"], doc.Sheets.getCount())
            altro = doc.Sheets.getByName(nuovo["nome"])
            altro.getCellRangeByPosition(0, 0, len(righe[0]) - 1, len(righe) - 1).setDataArray(righe)
        doc.calculateAll()
        doc.store()
    finally:
        doc.close(True)


def ScriviFoglio(*_argomenti):
    ctx = uno.getComponentContext()
    percorsi = ctx.ServiceManager.createInstanceWithContext("com.sun.star.util.PathSubstitution", ctx)
    cartella = os.path.dirname(uno.fileUrlToSystemPath(percorsi.substituteVariables("$(user)", True)))
    try:
        with open(os.path.join(cartella, "lavoro.json"), encoding="utf-8") as f:
            _scrivi(ctx, json.load(f))
        esito = {"ok": True}
    except Exception as e:  # told to the program, which shows it
        esito = {"errore": getattr(e, "Message", "") or str(e) or type(e).__name__,
                 "dettagli": traceback.format_exc()}
    parziale = os.path.join(cartella, "esito.json.parziale")
    with open(parziale, "w", encoding="utf-8") as f:
        json.dump(esito, f)
    os.replace(parziale, os.path.join(cartella, "esito.json"))


g_exportedScripts = (ScriviFoglio,)
