"""The names a C++ source declares at namespace scope, read from its tokens:
enough to tell which files may compile together as one unit
(pack_units.py, tests/units/check_unit_names.py)."""
import re

TOKEN = re.compile(r"[A-Za-z_]\w*|::|\S")
RAW_STRING = re.compile(r'R"([^()\\ ]{0,16})\(.*?\)\1"', re.DOTALL)
LITERAL = re.compile(r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'')
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.DOTALL)
DIRECTIVE = re.compile(r"^[ \t]*#(?:[^\n]*\\\n)*[^\n]*", re.MULTILINE)
OPENING = {"(": ")", "[": "]", "{": "}"}


def blank(match):
    return re.sub(r"[^\n]", " ", match.group(0))


def code_tokens(text):
    """The tokens of `text` without comments, literals and preprocessor lines."""
    pattern = re.compile("|".join(p.pattern for p in (RAW_STRING, COMMENT, LITERAL)), re.DOTALL)
    text = pattern.sub(blank, text)
    text = DIRECTIVE.sub(blank, text)
    return TOKEN.findall(text)


def skip_group(tokens, i):
    """The index after the bracketed group that opens at tokens[i]."""
    depth = 0
    for j in range(i, len(tokens)):
        if tokens[j] in OPENING:
            depth += 1
        elif tokens[j] in OPENING.values():
            depth -= 1
            if depth == 0:
                return j + 1
    return len(tokens)


def strip_template(header):
    while header[:2] == ["template", "<"]:
        depth, i = 0, 1
        for i in range(1, len(header)):
            depth += {"<": 1, ">": -1}.get(header[i], 0)
            if depth == 0:
                break
        header = header[i + 1:]
    return header


def declared_names(header):
    """The names one namespace-scope declaration introduces (its tokens up to
    the `;` or body that ends it, bracketed groups kept as their first token)."""
    header = strip_template(header)
    if not header or header[0] in ("namespace", "static_assert", "extern", "friend"):
        return []
    first = header[0]
    if re.fullmatch(r"[A-Z][A-Z0-9_]*", first) and header[1:2] == ["("]:
        return []  # a macro invocation
    if first == "using":
        return [header[1]] if header[2:3] == ["="] else []
    if first == "typedef":
        return [t for t in header if re.fullmatch(r"[A-Za-z_]\w*", t)][-1:]
    for i, token in enumerate(header):
        if token in ("struct", "class", "union", "enum"):
            rest = [t for t in header[i + 1:] if t not in ("class", "struct")]
            return rest[:1] if rest and re.fullmatch(r"[A-Za-z_]\w*", rest[0]) else []
    names = []
    declarator_start = True
    angles = 0  # template argument brackets open
    for i, token in enumerate(header):
        if token == "<" and i > 0 and re.fullmatch(r"[A-Za-z_]\w*", header[i - 1]):
            angles += 1
        elif token == ">" and angles:
            angles -= 1
        if angles:
            continue
        if token in ("=", "(", "[", "{", ",", ";") and i > 0 and declarator_start:
            name = header[i - 1]
            qualified = i > 1 and header[i - 2] == "::"
            if re.fullmatch(r"[A-Za-z_]\w*", name) and name != "operator" and not qualified:
                if "operator" not in header[:i]:
                    names.append(name)
            declarator_start = False
            if token == "(":
                break  # a function: one declarator
        if token == ",":
            declarator_start = True
    return names


OPERATOR_CHARS = {"operator", "=", "!", "<", ">", "+", "-", "*", "/", "%", "&", "|", "^"}


def has_initializer(header):
    """Whether a declaration's tokens so far hold an `=` that starts an
    initializer (not one of an operator's name or of a template's default)."""
    header = strip_template(header)
    return any(t == "=" and i > 0 and header[i - 1] not in OPERATOR_CHARS for i, t in enumerate(header))


def enumerators(body):
    """The names an unscoped enumeration's body declares in its scope."""
    names = []
    i = 0
    while i < len(body):
        if re.fullmatch(r"[A-Za-z_]\w*", body[i]):
            names.append(body[i])
        while i < len(body) and body[i] != ",":  # past the initializer
            i = skip_group(body, i) if body[i] in OPENING else i + 1
        i += 1
    return names


def namespace_names(text):
    """Every name declared at namespace scope in a source text, as pairs of
    the enclosing namespace (`{anonymous}` for an anonymous one) and the name."""
    tokens = code_tokens(text)
    names = []
    scopes = []  # the enclosing namespaces' names
    header = []
    class_tail = False  # after a class body: what follows declares variables
    i = 0

    def add(found):
        names.extend(("::".join(scopes), name) for name in found)

    while i < len(tokens):
        token = tokens[i]
        if token == "}":  # the end of a namespace
            if scopes:
                scopes.pop()
            header, class_tail = [], False
            i += 1
        elif token == ";":
            if header:
                add(declared_names((["int"] if class_tail else []) + header + [";"]))
            header, class_tail = [], False
            i += 1
        elif token == "{" and header[:1] in (["namespace"], ["extern"]):
            named = header[0] == "namespace" and len(header) > 1
            scopes.append("".join(header[1:]) if named else "{anonymous}" if header[0] == "namespace" else "")
            header = []
            i += 1
        elif token == "{" and not has_initializer(header):
            # A function, class or enumeration body.
            add(declared_names(header + ["{"]))
            class_tail = any(t in ("struct", "class", "union", "enum") for t in strip_template(header)[:3])
            end = skip_group(tokens, i)
            if header[:1] == ["enum"] and header[1:2] not in (["class"], ["struct"]):
                add(enumerators(tokens[i + 1:end - 1]))
            header = []
            i = end
        elif token in OPENING:
            header.append(token)
            i = skip_group(tokens, i)
        else:
            header.append(token)
            i += 1
    return names


def source_files(folder, suffix):
    return sorted(p for p in folder.rglob("*" + suffix) if p.is_file())


def header_names(headers):
    declared = {}
    for header in headers:
        for scope, name in namespace_names(header.read_text(errors="replace")):
            declared.setdefault(name, {}).setdefault(scope, header)
    return declared
