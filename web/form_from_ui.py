"""The page's form, read from the window's stored form (ui/Unit1.ui): the markup of every
control at its stored place, in its stored stacking and tab order, and the styles that give
the window's colours, outlines and fonts, so that the page and the window show one layout.

Each control becomes an element whose id is the control's name and whose class is its
widget class; the form's Qt style sheet becomes CSS with its type selectors made class
selectors under the form."""

import html
import re
import xml.etree.ElementTree as ElementTree

# Widgets that are windows of their own lie above the painted ones (shapes, picture, labels,
# drawing area), and they take part in the Tab order, which their order in the markup gives.
WINDOWED = ("QPushButton", "TScrollBar", "QLineEdit")

# Where the form's font family is missing, as everywhere but on Windows, these take its
# place, as the window does on Linux: Liberation Sans and Arial have its metrics, Helvetica
# stands in on Apple's systems.
FONT_SUBSTITUTES = {"MS Sans Serif": ['"Liberation Sans"', "Arial", "Helvetica", "sans-serif"]}

# Properties a TShape has where the form gives none, as the class starts.
SHAPE_DEFAULTS = {"filled": False, "brushColor": (255, 255, 255), "penColor": (0, 0, 0), "penWidth": 1}


def _value(prop):
    """A property's value: str, int, bool, a colour (r, g, b), a rect (x, y, w, h) or a
    size (w, h)."""
    node = prop[0]
    tag = node.tag
    if tag in ("string", "cstring", "enum", "set"):
        return node.text or ""
    if tag == "number":
        return int(node.text)
    if tag == "bool":
        return node.text == "true"
    if tag == "color":
        return tuple(int(node.findtext(c)) for c in ("red", "green", "blue"))
    if tag == "rect":
        return tuple(int(node.findtext(c)) for c in ("x", "y", "width", "height"))
    if tag == "size":
        return tuple(int(node.findtext(c)) for c in ("width", "height"))
    raise ValueError(f"property {prop.get('name')}: no reading for <{tag}>")


def _properties(widget):
    return {prop.get("name"): _value(prop) for prop in widget.findall("property")
            if prop.get("name") not in ("palette",)}


def _css_color(rgb):
    return "#%02x%02x%02x" % rgb


class Control:
    """One widget of the form: its name, class and properties."""

    def __init__(self, widget):
        self.name = widget.get("name")
        self.kind = widget.get("class")
        self.props = _properties(widget)
        self.geometry = self.props["geometry"]


class Form:
    """The stored form as the page needs it."""

    def __init__(self, ui_path):
        root = ElementTree.parse(ui_path).getroot()
        form = root.find("widget")
        props = _properties(form)
        self.name = form.get("name")
        self.title = props["windowTitle"].strip()
        self.color = _window_color(form)
        self.style_sheet = props.get("styleSheet", "")
        self.controls = [Control(w) for w in form.findall("widget")]
        by_name = {c.name: c for c in self.controls}
        tab_order = [t.text for t in root.iter("tabstop")]
        painted = [c for c in self.controls if c.kind not in WINDOWED]
        windowed = [by_name[n] for n in tab_order if by_name[n].kind in WINDOWED]
        missing = {c.name for c in self.controls if c.kind in WINDOWED} - set(tab_order)
        if missing:
            raise ValueError(f"controls outside the Tab order: {sorted(missing)}")
        self.ordered = painted + windowed
        # The layout ends as far from the right and the bottom as it begins from the left
        # and the top, as the window's contents do.
        left = min(c.geometry[0] for c in self.controls)
        top = min(c.geometry[1] for c in self.controls)
        right = max(c.geometry[0] + c.geometry[2] for c in self.controls)
        bottom = max(c.geometry[1] + c.geometry[3] for c in self.controls)
        self.width = right + left
        self.height = bottom + top

    def markup(self):
        """The form's element with every control in it."""
        inner = "\n".join(_element(c) for c in self.ordered)
        return (f'<div id="{self.name}" class="TForm1" data-width="{self.width}" '
                f'data-height="{self.height}">\n{inner}\n</div>')

    def css(self):
        """The form's colours, the controls' places and looks, and its style sheet."""
        rules = [f"html {{ background-color: {_css_color(self.color)}; }}",
                 f"#{self.name} {{ width: {self.width}px; height: {self.height}px; }}"]
        for c in self.ordered:
            x, y, w, h = c.geometry
            rules.append(f"#{self.name} #{c.name} {{ left: {x}px; top: {y}px; "
                         f"width: {w}px; height: {h}px;{_look(c)} }}")
        rules.append(_translate_style_sheet(self.style_sheet, self.name))
        return "\n".join(rules) + "\n"


def _window_color(form):
    for role in form.iter("colorrole"):
        if role.get("role") == "Window":
            color = role.find("brush/color")
            return tuple(int(color.findtext(c)) for c in ("red", "green", "blue"))
    raise ValueError("the form gives no window colour")


def _look(c):
    """What a control's own properties say of its look, as CSS declarations."""
    p = c.props
    if c.kind == "TShape":
        s = {**SHAPE_DEFAULTS, **p}
        fill = _css_color(s["brushColor"]) if s["filled"] else "transparent"
        return (f" border: {s['penWidth']}px solid {_css_color(s['penColor'])};"
                f" background-color: {fill};")
    if c.kind == "TImage":
        gray = _css_color((p["grayLevel"],) * 3)
        w, h = p["pictureSize"]
        # The picture lies at the control's top-left corner, in its own size.
        return (f" background: linear-gradient({gray}, {gray}) no-repeat 0 0 / {w}px {h}px;")
    if c.kind == "QLabel":
        if p.get("alignment", "Qt::AlignLeading|Qt::AlignLeft|Qt::AlignTop") != \
                "Qt::AlignLeading|Qt::AlignLeft|Qt::AlignTop":
            raise ValueError(f"{c.name}: only labels aligned top left are laid out")
    return ""


def _attributes(pairs):
    return "".join(f' {k}="{html.escape(str(v))}"' if v is not True else f" {k}"
                   for k, v in pairs if v is not None and v is not False)


def _element(c):
    p = c.props
    common = [("id", c.name), ("class", c.kind)]
    if c.kind == "QLabel":
        return f"<div{_attributes(common)}>{html.escape(p.get('text', ''))}</div>"
    if c.kind == "QPushButton":
        attrs = common + [("type", "button"), ("hidden", not p.get("visible", True))]
        return f"<button{_attributes(attrs)}>{html.escape(p['text'])}</button>"
    if c.kind == "TScrollBar":
        if p.get("orientation") != "Qt::Horizontal":
            raise ValueError(f"{c.name}: only horizontal scroll bars are laid out")
        attrs = common + [("role", "slider"), ("tabindex", 0),
                          ("aria-label", p.get("accessibleName")),
                          ("aria-orientation", "horizontal"),
                          ("aria-valuemin", p["minimum"]), ("aria-valuemax", p["maximum"]),
                          ("aria-valuenow", p["value"]),
                          ("data-single-step", p["singleStep"]),
                          ("data-page-step", p["pageStep"])]
        return f"<div{_attributes(attrs)}></div>"
    if c.kind == "QLineEdit":
        # The read-out is never read back: typing into it would change nothing, so it takes
        # no typing at all, and a tablet shows no keyboard for it.
        attrs = common + [("type", "text"), ("readonly", True),
                          ("aria-label", p.get("accessibleName")),
                          ("data-frame", "false" if p.get("frame") is False else None)]
        return f"<input{_attributes(attrs)}>"
    if c.kind == "TPaintBox":
        w, h = c.geometry[2], c.geometry[3]
        attrs = common + [("width", w), ("height", h), ("role", "img"),
                          ("aria-label", p.get("accessibleName", "Zeichenfläche")),
                          ("aria-describedby", f"{c.name}Description")]
        return (f"<canvas{_attributes(attrs)}></canvas>"
                f'<p id="{c.name}Description" hidden></p>')
    if c.kind == "TImage":
        w, h = p["pictureSize"]
        attrs = common + [("data-picture-width", w), ("data-picture-height", h),
                          ("data-gray-level", p["grayLevel"])]
        return f"<div{_attributes(attrs)}></div>"
    if c.kind == "TShape":
        return f"<div{_attributes(common)}></div>"
    raise ValueError(f"{c.name}: no element for class {c.kind}")


def _translate_style_sheet(sheet, form_name):
    """The form's Qt style sheet as CSS over the page's form: `*` stands for every control
    of the form, a widget class for the controls of that class, `#Name` for one control;
    the form's font family gets the families that stand in for it."""
    out = []
    for selectors, body in re.findall(r"([^{}]+)\{([^{}]*)\}", sheet):
        translated = []
        for selector in selectors.split(","):
            selector = selector.strip()
            if selector == "*":
                translated.append(f"#{form_name} *")
            elif re.fullmatch(r"[QT]\w+", selector):
                translated.append(f"#{form_name} .{selector}")
            elif re.fullmatch(r"#\w+", selector):
                translated.append(f"#{form_name} {selector}")
            else:
                raise ValueError(f"style sheet: no translation for selector {selector!r}")
        declarations = []
        for declaration in body.split(";"):
            if not declaration.strip():
                continue
            name, value = (part.strip() for part in declaration.split(":", 1))
            if name == "font-family":
                family = value.strip('"')
                value = ", ".join([f'"{family}"'] + FONT_SUBSTITUTES.get(family, []))
            declarations.append(f"{name}: {value};")
        out.append(f"{', '.join(translated)} {{ {' '.join(declarations)} }}")
    return "\n".join(out)


if __name__ == "__main__":
    import sys
    form = Form(sys.argv[1])
    print(form.markup())
    print(form.css())
