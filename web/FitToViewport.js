// The form at its own size where the page holds its layout, as the maximized window shows
// it; scaled down as a whole, from the top-left corner, where the page is smaller (a tablet,
// a phone held sideways), so that nothing is cut off.

export function FitToViewport(window, form, paintBox) {
    const width = Number(form.dataset.width);
    const height = Number(form.dataset.height);
    const fit = () => {
        // A form wider than the screen widens innerWidth with it; the root element's client
        // size is the page's own.
        const root = window.document.documentElement;
        const scale = Math.min(1, root.clientWidth / width, root.clientHeight / height);
        form.style.transform = scale < 1 ? `scale(${scale})` : '';
        // A Surface pixel shows as a sharp square as long as it covers a device pixel or more.
        paintBox.classList.toggle('smooth', scale * window.devicePixelRatio < 1);
    };
    window.addEventListener('resize', fit);
    fit();
}
