#!/usr/bin/python3
"""The functions of the programs' module that can be on the stack when the machine gives the
browser its turn: ASYNCIFY's only-list, the functions it instruments to unwind and wind back.

Emscripten's own analysis takes every call through a pointer for one that may unwind, and a call
in a try block is one (the runtime's invoke_*), as is operator new (its new-handler): so it
instruments nearly the whole module, and the module is a third larger. This one follows what a
call can reach: a direct call its callee, a try block's call the function of the table at the
index it gives, a call through a pointer every function of the table of its type; and the C and
C++ libraries' own calls through pointers (the new-handler, stdio's read and write, facets) reach
none of the programs' functions, but for std::function's, which call the programs' callbacks.

    asyncify_only_list.py MODULE.wat OUT.txt

MODULE.wat is the linked module with the functions' names (wasm-dis of a --profiling-funcs link
that instruments only main): the code that ASYNCIFY's pass sees, the same in every link."""
import collections
import re
import sys

# What unwinds: the machine's turn to the browser, and fsync (its file system's sync, when one is mounted).
UNWINDING_IMPORTS = ("yield_js", "__wasi_fd_sync")
# Library functions (C's have plain names), whose calls through pointers reach no program function
# but for std::function's.
LIBRARY = re.compile(r"^(std::|__|operator new|operator delete|[A-Za-z_0-9]+$)")
CALLBACKS = re.compile(r"std::__2::function<|std::__2::__function::|std::__2::__invoke")
PROGRAMS_CALLERS = re.compile(r"^(main|dynCall_\w+|legalstub\$dynCall_\w+)$")  # main, and the runtime's calls into the table
MERGED = "byn$mgfn-shared$"  # functions that the optimiser merged into one, called with the one's index

TYPE = re.compile(r"^ \(type \$(\S+) \(func(.*)\)\)$")
IMPORT = re.compile(r"^ \(import \"[^\"]*\" \"[^\"]*\" \(func \$(\S+)(.*)\)\)$")
FUNC = re.compile(r"^ \(func \$(\S+)(.*)$")
ELEM = re.compile(r"^ \(elem \(i32\.const (\d+)\)(.*)\)$")
CALL = re.compile(r"\(call \$([^\s)]+)")
INDIRECT = re.compile(r"\(call_indirect (?:\$\S+ )?\(type \$(\S+)\)")
CONSTANT = re.compile(r"^\s*\(i32\.const (-?\d+)\)")
INVOKE = re.compile(r"^(legalfunc\$)?invoke_\w+$")


def signature(text):
    """(params, results) of a function's header text."""
    params = []
    for group in re.findall(r"\(param ([^()]*)\)", text):
        params += [word for word in group.split() if not word.startswith("$")]
    return tuple(params), tuple(" ".join(re.findall(r"\(result ([^()]*)\)", text)).split())


def unescape(name):
    return re.sub(r"\\([0-9a-f]{2})", lambda m: chr(int(m.group(1), 16)), name)


def listed(name):
    """`name` as the list gives it. Emscripten reads '.', '#' and '?' in the list as ' ', '&' and
    ','; the pass splits the list at commas outside brackets, so a name whose brackets do not pair
    up (operator<, operator>>) has those and its commas as wildcards too."""
    name = re.sub(r"[.#?]", "*", name)
    if any(name.count(open_) != name.count(close) for open_, close in ("()", "<>", "[]", "{}")):
        name = re.sub(r"[()<>\[\]{},]", "*", name)
    return name


def read_module(path):
    types, imports, functions, table, base = {}, {}, {}, [], 0
    current, invoke = None, None
    with open(path) as text:
        for line in text:
            if invoke is not None:  # the line after a try block's call: the index of what it calls
                constant = CONSTANT.match(line)
                if constant:
                    current["slots"].add(int(constant.group(1)))
                else:
                    current["invoked"].add(invoke)
                invoke = None
            if line.startswith(" (type "):
                m = TYPE.match(line.rstrip("\n"))
                if m:
                    types[m.group(1)] = signature(m.group(2))
            elif line.startswith(" (import "):
                m = IMPORT.match(line.rstrip("\n"))
                if m:
                    imports[m.group(1)] = signature(m.group(2))
            elif line.startswith(" (func "):
                m = FUNC.match(line.rstrip("\n"))
                typed = re.match(r" \(type \$(\S+)\)", m.group(2))
                current = {"signature": types[typed.group(1)] if typed else signature(m.group(2)),
                           "calls": set(), "slots": set(), "through": set(), "invoked": set()}
                functions[m.group(1)] = current
            elif line.startswith(" (elem "):
                m = ELEM.match(line.rstrip("\n"))
                base, table = int(m.group(1)), re.findall(r"\$(\S+)", m.group(2))
                current = None
            elif line.startswith(" (") or line.startswith(")"):
                current = None
            elif current is not None:
                for callee in CALL.findall(line):
                    if INVOKE.match(callee):  # the runtime's invoke_*, or the wrapper of one that takes an i64
                        invoke = callee
                    current["calls"].add(callee)
                for name in INDIRECT.findall(line):
                    current["through"].add(types[name])
    return imports, functions, table, base


def main():
    wat, out = sys.argv[1:3]
    imports, functions, table, base = read_module(wat)
    if not table or "yield_js" not in imports:
        raise SystemExit("%s: no table of functions, or no yield_js: not the programs' module" % wat)
    of_type = collections.defaultdict(set)
    for name in table:
        if name in functions:
            of_type[functions[name]["signature"]].add(name)

    def library(name):
        shown = unescape(name).replace(MERGED, "")
        return bool(LIBRARY.match(shown)) and not CALLBACKS.search(shown) and not PROGRAMS_CALLERS.match(shown)

    def invoked_type(invoke):  # what a try block's call through an index reaches: the invoke's type, less the index
        params, results = imports.get(invoke) or functions[invoke]["signature"]
        return params[1:], results

    callers = collections.defaultdict(set)
    for name, function in functions.items():
        function["through"] |= {invoked_type(invoke) for invoke in function["invoked"]}
        reached = set(function["calls"])
        reached |= {table[i - base] for i in function["slots"] if 0 <= i - base < len(table)}
        if not library(name):
            for kind in function["through"]:
                reached |= of_type[kind]
        for callee in reached:
            callers[callee].add(name)
    # The wrappers of the runtime's invoke_* that take an i64 stand between a try block and what it
    # calls, as the invoke_* do; what a try block calls is found by its index, above.
    unwinding = {name for name in functions if INVOKE.match(name)}
    waiting = [name for name in UNWINDING_IMPORTS if name in imports]
    while waiting:
        for caller in callers[waiting.pop()]:
            if caller not in unwinding:
                unwinding.add(caller)
                waiting.append(caller)
    if "main" not in unwinding:
        raise SystemExit("%s: main does not reach yield_js: the module is not what this reads" % wat)
    names = sorted(listed(unescape(name)) for name in unwinding)
    with open(out, "w") as listing:
        listing.write("\n".join(names) + "\n")


if __name__ == "__main__":
    main()
