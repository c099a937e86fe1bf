#!/usr/bin/env python3
"""fuzz/corpus_seeds.py over a corpus of made-up files (their qpdf form given
directly): a file whose objects cannot be told apart is skipped and named on
stderr while the others still give inputs, and a page's render input holds
what its resources reach, not the page tree above it."""
import contextlib
import io
import pathlib
import sys
import tempfile
import unittest
import unittest.mock

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "fuzz"))
import corpus_seeds  # noqa: E402


def qdf_file(*objects):
    return b"%PDF-1.4\n%QDF-1.0\n\n" + b"".join(objects) + b"trailer << /Root 1 0 R >>\n"


def obj(number, body):
    return b"%d 0 obj\n%s\nendobj\n\n" % (number, body)


def stream(number, data, extra=b""):
    return (b"%d 0 obj\n<<\n  /Length %d 0 R%s\n>>\nstream\n%s\nendstream\nendobj\n\n" % (number, number + 1, extra, data)
            + obj(number + 1, b"%d" % len(data)))


PAGE = [obj(1, b"<< /Type /Catalog /Pages 2 0 R >>"),
        obj(2, b"<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 400 200] >>"),
        obj(3, b"<< /Type /Page /Parent 2 0 R /Resources << /Font << /F 6 0 R >> /XObject << /X 8 0 R >> >>"
               b" /Contents 4 0 R >>"),
        stream(4, b"BT /F 12 Tf (x) Tj ET /X Do"),
        obj(6, b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FontDescriptor 7 0 R >>"),
        obj(7, b"<< /Type /FontDescriptor /FontName /Helvetica >>"),
        stream(8, b"0 0 10 10 re f", b" /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources 10 0 R"),
        obj(10, b"<< /Parent 3 0 R >>")]

GOOD = qdf_file(*PAGE)
# A PDF file embedded in a stream holds object headers of its own: one of
# them stands where the content's length was.
EMBEDDED = b"%PDF-1.4\n5 0 obj\n<< /Type /Page >>\nendobj\n"
BROKEN = qdf_file(*PAGE, stream(20, EMBEDDED, b" /Type /EmbeddedFile"))


class CorpusSeeds(unittest.TestCase):
    def run_script(self, target):
        with tempfile.TemporaryDirectory() as work:
            corpus = pathlib.Path(work) / "corpus"
            corpus.mkdir()
            rows = ["path\torigin\tsize"]
            for name, data in (("broken.pdf", BROKEN), ("good.pdf", GOOD)):
                (corpus / name).write_bytes(data)
                rows.append(f"{name}\t-\t{len(data)}")
            (corpus / "manifest.tsv").write_text("\n".join(rows) + "\n")
            out = pathlib.Path(work) / "out"
            errors, report = io.StringIO(), io.StringIO()
            original, argv = corpus_seeds.qdf, sys.argv
            corpus_seeds.qdf = lambda path, _work: path.read_bytes()
            sys.argv = ["corpus_seeds.py", target, str(out)]
            try:
                with unittest.mock.patch.dict("os.environ", {"FOLVO_CORPUS": str(corpus)}), \
                        contextlib.redirect_stderr(errors), contextlib.redirect_stdout(report):
                    corpus_seeds.main()
            finally:
                corpus_seeds.qdf, sys.argv = original, argv
            return errors.getvalue(), report.getvalue(), [p.read_bytes() for p in sorted(out.iterdir())]

    def test_an_unsplittable_file_is_skipped_and_named(self):
        for target in ("resources", "render_content"):
            errors, report, inputs = self.run_script(target)
            self.assertIn("broken.pdf", errors)
            self.assertIn("cannot be split", errors)
            self.assertNotIn("good.pdf", errors)
            self.assertIn("1 skipped", report)
            self.assertEqual(len(inputs), 1, target)

    def test_a_render_input_holds_what_the_resources_reach(self):
        _errors, _report, (made,) = self.run_script("render_content")
        self.assertTrue(made.startswith(corpus_seeds.RENDER_CHOICES))
        for number in (6, 7, 8, 9999, 9998):
            self.assertIn(b"\n%d 0 obj\n" % number, b"\n" + made[4:])
        # The page tree is not reached through a form's /Parent.
        for number in (1, 2, 3):
            self.assertNotIn(b"\n%d 0 obj\n" % number, b"\n" + made[4:])
        # The content, scaled from the 400 x 200 page into 200 x 100.
        self.assertIn(b"q 0.5 0 0 0.5 0 0 cm\nBT /F 12 Tf (x) Tj ET /X Do\nQ", made)


if __name__ == "__main__":
    unittest.main()
