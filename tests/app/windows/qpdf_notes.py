"""The sticky notes of a PDF file as qpdf reads them (qpdf --json)."""
import json
import subprocess


def find_note(path, nm):
    """The dictionary of the Text annotation whose /NM is NM, or None."""
    out = subprocess.run(["qpdf", "--json", "--json-key=qpdf", path], capture_output=True, text=True).stdout
    objects = json.loads(out)["qpdf"][1]
    for entry in objects.values():
        value = entry.get("value") if isinstance(entry, dict) else None
        if isinstance(value, dict) and value.get("/Subtype") == "/Text" and value.get("/NM") in (nm, "u:" + nm):
            return value
    return None
