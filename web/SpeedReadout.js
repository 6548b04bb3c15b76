// The texts that the form shows and says for the sliders' positions.

// The decimal separator of the browser's language: "," for German, "." for English.
export function DecimalPoint(language) {
    const parts = new Intl.NumberFormat(language).formatToParts(0.5);
    return parts.find((part) => part.type === 'decimal').value;
}

// The read-out of a source-speed position: position / 32 in units of c, with exactly three
// decimals, halves rounded up, written with the given decimal point. position * 1000 / 32 is
// position * 125 / 4; adding 2 before dividing rounds halves up, so that position 2 (0.0625)
// reads 0.063 and not the 0.062 of rounding to even.
export function SpeedReadout(position, decimalPoint) {
    const thousandths = Math.trunc((position * 125 + 2) / 4);
    const units = Math.trunc(thousandths / 1000);
    return `${units}${decimalPoint}${String(thousandths % 1000).padStart(3, '0')}`;
}

// The simulation speed's position as a screen reader says it: "25 von 50", and at the ends
// the word written there, "0 von 50, langsam" and "50 von 50, schnell".
export function SimulationSpeedText(position, maximum) {
    let text = `${position} von ${maximum}`;
    if (position === 0) text += ', langsam';
    if (position === maximum) text += ', schnell';
    return text;
}
