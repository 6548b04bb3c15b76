// The read-out's decimal separator: the browser language's, "," for German, "." for English.
// A language the browser has no numbers for gives the page's own: WebKitGTK under LANG=C
// names "C", which is no language tag at all, and an empty or malformed tag makes
// Intl.NumberFormat throw.
export function DecimalPoint(language, pageLanguage) {
    const parts = new Intl.NumberFormat(HasNumbers(language) ? language : pageLanguage).formatToParts(0.5);
    return parts.find((part) => part.type === 'decimal').value;
}

function HasNumbers(language) {
    try {
        return Boolean(language) && Intl.NumberFormat.supportedLocalesOf(language).length > 0;
    } catch {
        return false;  // not a language tag
    }
}
