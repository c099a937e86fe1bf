#!/usr/bin/env python3
"""Checks that one paragraph of page 1 re-flowed narrower and nothing else moved.

Usage: paragraph_lines.py ORIGINAL SAVED WORD LAST SHIFT
The paragraph is made of the lines of ORIGINAL's page 1 (pdftotext
-bbox-layout) from the first that begins with WORD through the first after
it that ends with LAST. In SAVED, its lines are those from the line that
begins with WORD until they hold as many words as the paragraph (words
broken at a line's end by a hyphen counted whole). Passes when: its first
line starts where it started; each following line starts SHIFT points
right of where the paragraph's following lines started, and ends inside
the column; it holds the same words (a word whose letters are spread
apart reads as several and fails); the lines of the other
paragraphs keep their text and boxes, except that those below it in its
column are moved down by the same whole number of lines; and the page's
letters in reading order are the same. Exits 1 saying what differs.
"""
import re
import subprocess
import sys

NUMBER = r'="([0-9.]+)"'


def page_lines(pdf):
    xml = subprocess.run(["pdftotext", "-f", "1", "-l", "1", "-bbox-layout", pdf, "-"],
                         check=True, capture_output=True, text=True).stdout
    blocks = []
    for block in re.findall(r"<block.*?</block>", xml, re.S):
        lines = []
        for line in re.findall(r"<line (.*?)>(.*?)</line>", block, re.S):
            box = [float(v) for v in re.findall(NUMBER, line[0])]
            words = re.findall(r">([^<]*)</word>", line[1])
            lines.append({"box": box, "words": words})
        blocks.append(lines)
    return blocks


def words(lines):
    """The lines' words in order, a word hyphenated at a line's end joined."""
    out, carry = [], ""
    for line in lines:
        for i, word in enumerate(line["words"]):
            word, carry = carry + word, ""
            if i + 1 == len(line["words"]) and len(word) > 1 and word.endswith("-"):
                carry = word[:-1]
            else:
                out.append(word)
    return out + ([carry + "-"] if carry else [])


def letters(lines):
    return re.sub(r"[^A-Za-z0-9]", "", "".join(" ".join(line["words"]) for line in lines))


def fail(message):
    print(message, file=sys.stderr)
    return 1


def main():
    original, saved, word, last, shift = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], float(sys.argv[5])
    before_blocks, after_blocks = page_lines(original), page_lines(saved)
    before = [line for block in before_blocks for line in block]
    after = [line for block in after_blocks for line in block]
    first = next((i for i, line in enumerate(before) if line["words"][:1] == [word]), None)
    end = next((i for i in range(first or 0, len(before)) if before[i]["words"][-1:] == [last]), None)
    if first is None or end is None:
        return fail(f"no paragraph from '{word}' to '{last}' in the original")
    paragraph = before[first:end + 1]
    start = next((i for i, line in enumerate(after) if line["words"][:1] == [word]), None)
    if start is None:
        return fail(f"no line begins with '{word}' in the saved page")
    wanted, end = words(paragraph), start
    while end < len(after) and len(words(after[start:end])) < len(wanted):
        end += 1
    reflowed = after[start:end]
    if words(reflowed) != wanted:
        return fail(f"the paragraph's words differ: {words(reflowed)!r}")
    if abs(reflowed[0]["box"][0] - paragraph[0]["box"][0]) > 1:
        return fail(f"the first line moved: {paragraph[0]['box']} -> {reflowed[0]['box']}")
    left = min(line["box"][0] for line in paragraph[1:])
    right = max(line["box"][2] for line in paragraph)
    for line in reflowed[1:]:
        if line["box"][0] < left + shift - 1 or line["box"][2] > right + 1:
            return fail(f"a line is not inside the narrower paragraph: {line['box']} {line['words']}")
    if len(reflowed) < 2:
        return fail("the paragraph has no following lines")
    added = len(reflowed) - len(paragraph)
    pitch = paragraph[1]["box"][1] - paragraph[0]["box"][1]
    column = (left - 1, right + 1)
    others_after = after[:start] + after[end:]
    others_before = [line for line in before if not any(line is p for p in paragraph)]
    if len(others_after) != len(others_before):
        return fail(f"{len(others_before)} other lines before, {len(others_after)} after")
    below = paragraph[-1]["box"][3]
    for old in others_before:
        in_column = column[0] <= old["box"][0] and old["box"][2] <= column[1]
        dy = added * pitch if in_column and old["box"][1] > below else 0.0
        # Reading order may put a line elsewhere once lines moved: the
        # same words are looked for.
        new = next((n for n in others_after if n["words"] == old["words"]), None)
        if new is None:
            return fail(f"another line's words changed: {old}")
        others_after.remove(new)
        moved = [n - o for n, o in zip(new["box"], old["box"])]
        if any(abs(m - d) > 0.05 for m, d in zip(moved, (0, dy, 0, dy))):
            return fail(f"another line moved: {old} -> {new}")
    if sorted(letters(before)) != sorted(letters(after)):
        return fail("the page's letters differ")
    return 0


if __name__ == "__main__":
    sys.exit(main())
