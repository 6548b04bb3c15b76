# Who makes Schallwandel for Windows, as its resources, its installer and "Apps & Features"
# name it: the holder of the licence's copyright, its German description and its icon.
set(copyrightPattern "^Copyright \\(c\\) ([0-9]+) (.+)$")
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE copyrightLine REGEX "${copyrightPattern}")
string(REGEX REPLACE "${copyrightPattern}" "\\2" SCHALLWANDEL_VENDOR "${copyrightLine}")
string(REGEX REPLACE "${copyrightPattern}" "© \\1 \\2" SCHALLWANDEL_COPYRIGHT "${copyrightLine}")
set(SCHALLWANDEL_ICON ${PROJECT_SOURCE_DIR}/packaging/icons/de.zelkamor.schallwandel.ico
    CACHE INTERNAL "The program's icon, 16 to 256 px")
set(SCHALLWANDEL_DESCRIPTION "Schallwandel – Doppler-Effekt und Machscher Kegel")
