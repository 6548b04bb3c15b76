"""Packs the page twice over: as one self-contained HTML file, which runs opened from disk
with no request at all, and as a site for a web server, with a web app manifest and a
service worker that keeps the page for offline use.

The page's ES modules are plain files, used as they are on the site. For the single file
they are joined into one inline module script: each module after those it imports, with its
import lines and its export keywords taken away, so that all of them share one scope (their
names do not clash). The core's bytes go in as base64 in place of CoreBytes.js, which on the
site fetches them."""

import argparse
import base64
import configparser
import hashlib
import html
import json
import pathlib
import re
import shutil
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from form_from_ui import Form  # noqa: E402

ENTRY = "main.js"
START_GUARD = "StartFailure.js"
CORE_MODULE = "schallwandel_core.js"
CORE_BYTES_MODULE = "CoreBytes.js"
# Safari's size for the icon on a tablet's home screen, drawn for it by tools/app_icon.
HOME_SCREEN_ICON = 180
IMPORT = re.compile(r"^import\s+(?P<names>.+?)\s+from\s+'\./(?P<file>[\w.]+)';\s*$")
EXPORT_DEFAULT = re.compile(r"^export\s+default\s+(?P<name>\w+);\s*$")
EXPORT_DECLARATION = re.compile(r"^export\s+(?=(async\s+)?(function|class|const|let|var)\b)")


def read_modules(sources):
    """Every module the entry imports, directly or not, with its imports: {file: (text,
    [(names, file)])}, from sources ({file: text})."""
    modules = {}

    def visit(name):
        if name in modules:
            return
        if name not in sources:
            raise SystemExit(f"pack.py: no module {name}")
        imports = []
        for line in sources[name].splitlines():
            match = IMPORT.match(line)
            if match:
                imports.append((match["names"], match["file"]))
            elif line.startswith("import"):
                raise SystemExit(f"pack.py: {name}: an import on one line, from './file.js': {line}")
        modules[name] = (sources[name], imports)
        for _, dependency in imports:
            visit(dependency)

    visit(ENTRY)
    return modules


def join_modules(sources):
    """The modules as one module script's text, each after the modules it imports."""
    modules = read_modules(sources)
    ordered, done = [], set()

    def place(name, path=()):
        if name in done:
            return
        if name in path:
            raise SystemExit(f"pack.py: modules import each other: {' -> '.join(path + (name,))}")
        for _, dependency in modules[name][1]:
            place(dependency, path + (name,))
        done.add(name)
        ordered.append(name)

    place(ENTRY)
    defaults = {}
    parts = []
    for name in ordered:
        lines = []
        for line in modules[name][0].splitlines():
            if IMPORT.match(line):
                names, dependency = IMPORT.match(line)["names"], IMPORT.match(line)["file"]
                if not names.startswith("{"):
                    # A default import: the exporting module's name under the importer's.
                    if names != defaults.get(dependency):
                        lines.append(f"const {names} = {defaults[dependency]};")
                continue
            match = EXPORT_DEFAULT.match(line)
            if match:
                defaults[name] = match["name"]
                continue
            lines.append(EXPORT_DECLARATION.sub("", line))
        parts.append(f"// {name}\n" + "\n".join(lines))
    return "\n".join(parts) + "\n"


def inline_script(text, kind=' type="module"'):
    # The HTML parser ends a script at the first "</script", whatever the JavaScript means.
    if re.search(r"</script", text, re.IGNORECASE) or "<!--" in text:
        raise SystemExit("pack.py: the script holds text that would end it inside HTML")
    return f'<script{kind}>\n{text}</script>'


def page(template, form, description, head, script):
    return (template.replace("@TITLE@", html.escape(form.title))
            .replace("@DESCRIPTION@", html.escape(description))
            .replace("@COLOR@", "#%02x%02x%02x" % form.color)
            .replace("@HEAD@", head)
            .replace("@FORM@", form.markup())
            .replace("@SCRIPT@", script))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--ui", required=True, help="the stored form, ui/Unit1.ui")
    parser.add_argument("--modules", required=True, help="the folder of the page's sources, web/")
    parser.add_argument("--core", required=True, help="emscripten's output without .js and .wasm")
    parser.add_argument("--icons", required=True, help="the program's icons, <size>.png")
    parser.add_argument("--desktop-entry", required=True, help="the name and German comment")
    parser.add_argument("--version", required=True)
    parser.add_argument("--single-file", required=True)
    parser.add_argument("--site", required=True)
    args = parser.parse_args()

    web = pathlib.Path(args.modules)
    form = Form(args.ui)
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(args.desktop_entry, encoding="utf-8")
    name = entry["Desktop Entry"]["Name[de]"]
    description = entry["Desktop Entry"]["Comment[de]"]
    template = (web / "page.html").read_text(encoding="utf-8")
    styles = (web / "page.css").read_text(encoding="utf-8") + form.css()
    core_js = pathlib.Path(args.core + ".js").read_text(encoding="utf-8")
    core_wasm = pathlib.Path(args.core + ".wasm").read_bytes()
    icons = {int(p.stem): p for p in pathlib.Path(args.icons).glob("*.png")}
    sources = {p.name: p.read_text(encoding="utf-8") for p in web.glob("*.js")}
    sources[CORE_MODULE] = core_js

    # The single file: styles, icon, script and core inline.
    inline = dict(sources)
    inline[CORE_BYTES_MODULE] = (
        "// The core's WebAssembly, inline in the single file.\n"
        "export async function CoreBytes() {\n"
        f"    return Uint8Array.from(atob('{base64.b64encode(core_wasm).decode()}'), (c) => c.charCodeAt(0));\n"
        "}\n")
    icon = base64.b64encode(icons[32].read_bytes()).decode()
    home = base64.b64encode(icons[HOME_SCREEN_ICON].read_bytes()).decode()
    head = (f'<link rel="icon" type="image/png" sizes="32x32" href="data:image/png;base64,{icon}">\n'
            f'<link rel="apple-touch-icon" sizes="{HOME_SCREEN_ICON}x{HOME_SCREEN_ICON}" '
            f'href="data:image/png;base64,{home}">\n'
            f"<style>\n{styles}</style>")
    # The start guard, a classic script, runs before the module and watches its start.
    scripts = inline_script(sources[START_GUARD], kind="") + "\n" + inline_script(join_modules(inline))
    single = page(template, form, description, head, scripts)
    pathlib.Path(args.single_file).write_text(single, encoding="utf-8")

    # The site: the same modules as files, the core beside them, icons, manifest and worker.
    site = pathlib.Path(args.site)
    if site.exists():
        shutil.rmtree(site)
    (site / "icons").mkdir(parents=True)
    files = {"schallwandel.css": styles.encode(), "schallwandel_core.wasm": core_wasm}
    for module in [START_GUARD, *read_modules(sources)]:
        files[module] = sources[module].encode()
    for size, path in icons.items():
        files[f"icons/{size}.png"] = path.read_bytes()
    manifest = {
        "name": name, "short_name": name, "description": description, "lang": "de",
        "start_url": "./", "scope": "./", "display": "standalone",
        "background_color": "#%02x%02x%02x" % form.color, "theme_color": "#%02x%02x%02x" % form.color,
        "icons": [{"src": f"icons/{size}.png", "sizes": f"{size}x{size}", "type": "image/png"}
                  for size in sorted(icons)],
    }
    files["manifest.webmanifest"] = (json.dumps(manifest, ensure_ascii=False, indent=2) + "\n").encode()
    head = ('<link rel="manifest" href="manifest.webmanifest">\n'
            '<link rel="icon" type="image/png" sizes="32x32" href="icons/32.png">\n'
            f'<link rel="apple-touch-icon" sizes="{HOME_SCREEN_ICON}x{HOME_SCREEN_ICON}" '
            f'href="icons/{HOME_SCREEN_ICON}.png">\n'
            '<meta name="apple-mobile-web-app-capable" content="yes">\n'
            f'<meta name="apple-mobile-web-app-title" content="{html.escape(name)}">\n'
            '<link rel="stylesheet" href="schallwandel.css">')
    files["index.html"] = page(template, form, description, head,
                               f'<script src="{START_GUARD}"></script>\n'
                               f'<script type="module" src="{ENTRY}"></script>').encode()
    # The cache's name changes with every change of any file, so that a new version of the
    # site replaces the old one in the cache of every device that visits it.
    digest = hashlib.sha256()
    for path in sorted(files):
        digest.update(path.encode() + b"\0" + files[path] + b"\0")
    cached = ["./"] + sorted(files)
    worker = ((web / "ServiceWorker.js").read_text(encoding="utf-8")
              .replace("@CACHE_VERSION@", f"{args.version}-{digest.hexdigest()[:12]}")
              .replace("@FILES@", json.dumps(cached)))
    files["sw.js"] = worker.encode()
    for path, data in files.items():
        (site / path).write_bytes(data)


if __name__ == "__main__":
    main()
