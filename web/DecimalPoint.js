// The decimal separator of the browser's language: "," for German, "." for English.
export function DecimalPoint(language) {
    const parts = new Intl.NumberFormat(language).formatToParts(0.5);
    return parts.find((part) => part.type === 'decimal').value;
}
