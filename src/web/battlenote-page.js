// The page's side of the web backend: the controls of the 800 x 700 window area, the painted
// status panel, Tab in creation order, the notice and file dialogs, the downloads, player.txt
// in the browser's storage, and code page 932 at the edge. The program (battlenote.js, the
// WebAssembly module) calls the methods of battlenotePage; this script calls the program's
// web_start, web_paint and web_command.
'use strict';

// The page's side, started once the page's first frame is shown (see the end of this script);
// gives the page's side of the program's start, for when the program is ready. Compiled while
// the script downloads (the parentheses ask for that), not when the page starts.
const battlenoteStartPage = (function () {
    // ---- Code page 932 ----------------------------------------------------------------------

    const decoder = new TextDecoder('shift_jis');
    // codes[u] is the code page 932 code of character u (one byte below 0x100), 0 for none; made
    // when first needed, after the first frame.
    let codes = null;

    function code_of(u) {
        if (codes === null) {
            codes = new Uint16Array(0x10000);
            const runs = globalThis.battlenoteCp932Runs.split(',').map(Number);
            let end = 0;
            for (let i = 0; i < runs.length; i += 3) {
                const first = end + runs[i];
                for (let k = 0; k < runs[i + 2]; ++k) codes[first + k] = runs[i + 1] + k;
                end = first + runs[i + 2];
            }
        }
        return codes[u];
    }

    function decode(bytes) {
        return decoder.decode(bytes);
    }

    // Characters code page 932 cannot hold are left out; edits keep them from coming in.
    function encode(text) {
        const out = new Uint8Array(text.length * 2);
        let n = 0;
        for (let i = 0; i < text.length; ++i) {
            const u = text.charCodeAt(i);
            const code = code_of(u);
            if (code === 0 && u !== 0) continue;
            if (code > 0xff) out[n++] = code >> 8;
            out[n++] = code & 0xff;
        }
        return out.subarray(0, n);
    }

    // A file's text in UTF-8 or UTF-16 (named as the program names it, without its byte-order
    // mark), decoded by the browser and encoded to code page 932: each character code page 932
    // cannot hold, and each byte sequence that is no character, becomes ？ (81 48).
    function to_code_page_932(encoding, bytes) {
        const text = new TextDecoder(encoding, { ignoreBOM: true }).decode(bytes);
        const out = new Uint8Array(text.length * 2);
        let n = 0;
        let replaced = false;
        for (const c of text) {
            const u = c.codePointAt(0);
            const code = u < 0x10000 ? code_of(u) : 0;
            if (code === 0 && u !== 0) {
                out[n++] = 0x81;
                out[n++] = 0x48;
                replaced = true;
                continue;
            }
            if (code > 0xff) out[n++] = code >> 8;
            out[n++] = code & 0xff;
        }
        return { bytes: out.subarray(0, n), replaced };
    }

    // What a text becomes once stored and shown again: characters code page 932 cannot hold
    // are gone, and look-alikes it folds together take the form it gives back.
    function shown(text) {
        return decode(encode(text));
    }

    // Bytes of a character in code page 932, a line break of a multi-line edit counted as CR LF.
    function width(c, lines) {
        if (lines && c === '\n') return 2;
        const code = code_of(c.charCodeAt(0));
        return code > 0xff ? 2 : 1;
    }

    // The position in text after byte offset bytes of its code page 932 form; an offset inside
    // a character gives the position after it.
    function position(text, bytes, lines) {
        let counted = 0;
        let at = 0;
        while (at < text.length && counted < bytes) counted += width(text[at++], lines);
        return at;
    }

    // ---- The window area --------------------------------------------------------------------

    // The kinds of control the program makes, by the numbers it tells at start (takeNumbers).
    let LINE_EDIT = null;
    let MULTI_LINE_EDIT = null;
    let PUSH_BUTTON = null;
    let DROP_DOWN_LIST = null;
    // A drop-down list is one line high closed; the browser places its open list itself.
    const CLOSED_LIST_HEIGHT = 24;
    const FONT_PIXELS = 16;

    const area = document.getElementById('window');
    const canvas = document.getElementById('panel');
    const painted = document.getElementById('panel-texts');
    const controls = [];  // every control made, in creation order; handle = index + 1
    let busy = false;     // a command is running (it may be waiting for a dialog)
    let dialogs_open = 0;
    let paint_wanted = false;
    let paint_scheduled = false;
    // The entry screen's controls as the page holds them from its first frame, in creation
    // order, until the program, starting, adopts them in place of new ones.
    const held = [...area.querySelectorAll('[data-id]')];
    // While the program starts, until it first asks or tells anything: the edits the user has
    // typed into before it ran keep their text, and the program sees its own (see starting_text).
    let starting = true;

    function control(handle) {
        const c = controls[handle - 1];
        return c && c.live ? c : null;
    }

    function lines_from_crlf(text) {
        return text.includes('\r') ? text.replace(/\r\n?/g, '\n') : text;
    }

    // Keeps an edit to what code page 932 holds, whichever way the text came in.
    function guard_edit(element) {
        element.addEventListener('beforeinput', (event) => {
            if (event.isComposing || event.inputType === 'insertCompositionText') return;
            let data = event.data;
            if (data == null && event.dataTransfer) data = event.dataTransfer.getData('text/plain');
            if (data == null || data === '') return;
            const held = shown(element.tagName === 'TEXTAREA' ? lines_from_crlf(data) : data);
            if (held === data) return;
            event.preventDefault();
            if (held === '') return;
            element.setRangeText(held, element.selectionStart, element.selectionEnd, 'end');
        });
        const keep_held = () => {
            const text = element.value;
            const held = shown(text);
            if (held === text) return;
            const caret = shown(text.slice(0, element.selectionEnd)).length;
            element.value = held;
            element.setSelectionRange(caret, caret);
        };
        element.addEventListener('input', (event) => {
            if (!event.isComposing) keep_held();
        });
        element.addEventListener('compositionend', keep_held);
    }

    // The element a kind of control is made of.
    function tag_of(kind) {
        if (kind === LINE_EDIT) return 'INPUT';
        if (kind === MULTI_LINE_EDIT) return 'TEXTAREA';
        if (kind === PUSH_BUTTON) return 'BUTTON';
        if (kind === DROP_DOWN_LIST) return 'SELECT';
        return null;
    }

    function listen(element, kind, id) {
        if (kind === LINE_EDIT || kind === MULTI_LINE_EDIT) {
            guard_edit(element);
            element.addEventListener('input', start_copy_timer);
        } else if (kind === PUSH_BUTTON) {
            // Until the program has started, the page keeps the presses (see the start).
            element.addEventListener('click', () => {
                if (!globalThis.battlenoteEarlyPresses) command(id);
            });
        } else {
            element.addEventListener('change', () => {
                start_copy_timer();
                choice(id);
            });
        }
    }

    // The edits the page holds take what code page 932 holds from now on, before the program runs.
    for (const element of held) {
        if (element.tagName === 'INPUT' || element.tagName === 'TEXTAREA') {
            guard_edit(element);
            element.addEventListener('input', start_copy_timer);
        }
    }

    // The held element of this kind and identifier, taken out of the held ones; null for none.
    function adopt(kind, id) {
        const at = held.findIndex((e) => e.dataset.id === String(id) && e.tagName === tag_of(kind));
        return at < 0 ? null : held.splice(at, 1)[0];
    }

    function create_control(kind, caption, tab_stop, visible, digits, x, y, width, height, id) {
        if (tag_of(kind) === null) return 0;
        const text = decode(caption);
        let element = adopt(kind, id);
        let typed = false;
        if (element && (kind === LINE_EDIT || kind === MULTI_LINE_EDIT)) {
            // What the user typed before the program ran stays; anything else shows the caption.
            typed = element.value !== element.defaultValue;
            const value = typed ? shown(element.value) : kind === LINE_EDIT ? text : lines_from_crlf(text);
            // Left alone when the same, so that a caret in the middle of typing stays where it is.
            if (element.value !== value) element.value = value;
        } else if (element) {
            if (kind === PUSH_BUTTON && element.textContent !== text) element.textContent = text;
            if (kind === DROP_DOWN_LIST) element.replaceChildren();
            listen(element, kind, id);
        } else if (kind === LINE_EDIT) {
            element = document.createElement('input');
            element.type = 'text';
            element.autocomplete = 'off';
            element.spellcheck = false;
            element.value = text;
            listen(element, kind, id);
        } else if (kind === MULTI_LINE_EDIT) {
            element = document.createElement('textarea');
            element.spellcheck = false;
            element.value = lines_from_crlf(text);
            listen(element, kind, id);
        } else if (kind === PUSH_BUTTON) {
            element = document.createElement('button');
            element.type = 'button';
            element.textContent = text;
            listen(element, kind, id);
        } else {
            element = document.createElement('select');
            listen(element, kind, id);
        }
        if (kind === DROP_DOWN_LIST) height = Math.min(height, CLOSED_LIST_HEIGHT);
        // An element the page held is changed only where it differs: a change costs the frame
        // that first shows the running program a new style and layout.
        const set = (object, key, value) => {
            if (object[key] !== value) object[key] = value;
        };
        // A number's edit opens a tablet's number keypad; it still takes whatever is typed.
        if (kind === LINE_EDIT && digits) set(element, 'inputMode', 'numeric');
        else if (element.hasAttribute('inputmode')) element.removeAttribute('inputmode');
        set(element.dataset, 'id', String(id));
        // Tab is the page's own (see move_focus); the browser's order never takes over.
        set(element, 'tabIndex', tab_stop ? 0 : -1);
        set(element.style, 'left', x + 'px');
        set(element.style, 'top', y + 'px');
        set(element.style, 'width', width + 'px');
        set(element.style, 'height', height + 'px');
        set(element, 'hidden', !visible);
        if (element.parentNode !== area) area.appendChild(element);
        const c = { element, kind, id, tab_stop, live: true };
        if (typed) c.program_text = text;
        controls.push(c);
        return controls.length;
    }

    // The program's start has asked or told something, or has ended: from now on the program
    // sees the text the user typed before it ran, as a change of the user's.
    function started_up() {
        if (!starting) return;
        starting = false;
        let typed = false;
        for (const c of controls) {
            if ('program_text' in c) typed = true;
            delete c.program_text;
        }
        // Held controls the program did not make are none of its own.
        for (const element of held.splice(0)) element.remove();
        if (typed) start_copy_timer();
    }

    function destroy_control(handle) {
        const c = control(handle);
        if (!c) return;
        c.live = false;
        // As the window system does: the focus of a control that goes returns to its window.
        if (c.element.contains(document.activeElement)) area.focus();
        c.element.remove();
    }

    function set_text(handle, bytes) {
        const c = control(handle);
        if (!c) return;
        const text = decode(bytes);
        if (starting && 'program_text' in c) {
            c.program_text = text;
            return;
        }
        if (c.kind === LINE_EDIT) c.element.value = text;
        else if (c.kind === MULTI_LINE_EDIT) c.element.value = lines_from_crlf(text);
        else if (c.kind === PUSH_BUTTON) c.element.textContent = text;
    }

    function text_of(c) {
        switch (c.kind) {
        case LINE_EDIT: return c.element.value;
        case MULTI_LINE_EDIT: return c.element.value.replace(/\n/g, '\r\n');
        case PUSH_BUTTON: return c.element.textContent;
        default: {
            const option = c.element.selectedOptions[0];
            return option ? option.value : '';
        }
        }
    }

    function text_bytes(handle) {
        const c = control(handle);
        if (!c) return new Uint8Array(0);
        if (starting && 'program_text' in c) return encode(c.kind === MULTI_LINE_EDIT ? c.program_text.replace(/\n/g, '\r\n') : c.program_text);
        return encode(text_of(c));
    }

    function set_focus(handle) {
        const c = control(handle);
        if (c) c.element.focus();
    }

    function select_range(handle, start, end) {
        const c = control(handle);
        if (!c || (c.kind !== LINE_EDIT && c.kind !== MULTI_LINE_EDIT)) return;
        const element = c.element;
        const text = element.value;
        const lines = c.kind === MULTI_LINE_EDIT;
        if (start < 0) {
            element.setSelectionRange(element.selectionEnd, element.selectionEnd);
            return;
        }
        const to = end < 0 ? text.length : position(text, end, lines);
        element.setSelectionRange(position(text, start, lines), to);
    }

    // A drop-down list shows its items' spaces as no-break spaces, which the browser draws as
    // they are where it would run spaces together; the item's value keeps the text itself.
    function add_item(handle, bytes) {
        const c = control(handle);
        if (!c || c.kind !== DROP_DOWN_LIST) return;
        const text = decode(bytes);
        c.element.add(new Option(text.replace(/ /g, '\u00a0'), text));
    }

    function choose_item(handle, index) {
        const c = control(handle);
        if (!c || c.kind !== DROP_DOWN_LIST) return;
        // As a drop-down list does: a position outside the list clears the selection.
        c.element.selectedIndex = index >= 0 && index < c.element.options.length ? index : -1;
    }

    function read_choice(handle) {
        const c = control(handle);
        return c && c.kind === DROP_DOWN_LIST ? c.element.selectedIndex : -1;
    }

    // Tab and Shift+Tab: the next live tab stop in creation order, wrapping around, going on
    // from the control that has the focus even when that one is no tab stop.
    function move_focus(backwards) {
        let current = -1;
        controls.forEach((c, i) => {
            if (c.live && c.element.contains(document.activeElement)) current = i;
        });
        const stops = [];
        controls.forEach((c, i) => {
            if (c.live && c.tab_stop && !c.element.hidden && !c.element.disabled) stops.push(i);
        });
        if (stops.length === 0) return;
        let next;
        if (backwards) {
            next = stops[stops.length - 1];
            for (let k = stops.length - 1; k >= 0; --k) {
                if (current >= 0 && stops[k] < current) { next = stops[k]; break; }
            }
        } else {
            next = stops[0];
            if (current >= 0) next = stops.find((i) => i > current) ?? stops[0];
        }
        controls[next].element.focus();
    }

    // The program's shortcuts: Ctrl+S, Ctrl+O and Ctrl+Enter, on a Mac with ⌘ in place of Ctrl,
    // wherever the focus is on the page. They never reach the browser, whose own save and open
    // would take the page away from the user; while one of the page's dialogs is open they do
    // nothing (Ctrl+Enter there is the dialog's), and a held key acts once.
    function shortcut_of(event) {
        const mac = /^(Mac|iPhone|iPad|iPod)/.test(navigator.platform);
        const held = mac ? event.metaKey : event.ctrlKey;
        const other = mac ? event.ctrlKey : event.metaKey;
        if (!held || other || event.altKey || event.shiftKey || event.isComposing) return null;
        if (event.key === 's' || event.key === 'S') return 'saveTextLog';
        if (event.key === 'o' || event.key === 'O') return 'loadTextLog';
        if (event.key === 'Enter') return 'nextTurn';
        return null;
    }

    document.addEventListener('keydown', (event) => {
        const name = shortcut_of(event);
        if (name === null) return;
        const in_dialog = document.querySelector('dialog[open]') !== null;
        if (in_dialog && name === 'nextTurn') return;
        event.preventDefault();
        if (in_dialog || event.repeat || SHORTCUTS === null) return;
        run_call(() => Module.ccall('web_shortcut', 'number', ['number'], [SHORTCUTS[name]], { async: true }));
    }, true);

    document.addEventListener('keydown', (event) => {
        if (event.key !== 'Tab' || event.altKey || event.ctrlKey || event.metaKey) return;
        if (document.querySelector('dialog[open]') || !area.contains(document.activeElement) &&
            document.activeElement !== document.body) return;
        event.preventDefault();
        move_focus(event.shiftKey);
    }, true);

    // ---- The window on the screen -----------------------------------------------------------

    // The page fits the window to the screen itself (battlenoteFit, index.html); the panel is
    // painted again at each new scale.
    battlenoteFit.onchange = () => {
        if (Module.calledRun) repaint();
    };

    // ---- The status panel -------------------------------------------------------------------

    function font() {
        return FONT_PIXELS + 'px ' + getComputedStyle(area).fontFamily;
    }

    // The panel's colours, the canvas's own in the style sheet (light, dark, or the system's
    // forced ones), read at each drawing; a change of the system's colours paints it again.
    for (const query of ['(prefers-color-scheme: dark)', '(forced-colors: active)']) {
        matchMedia(query).addEventListener('change', () => {
            if (Module.calledRun) repaint();
        });
    }

    function repaint() {
        paint_wanted = true;
        if (paint_scheduled) return;
        paint_scheduled = true;
        requestAnimationFrame(paint_now);
    }

    // The panel the page holds from its first frame, its texts where the program paints them
    // (#panel-first), stays until the program paints anything else. The canvas takes over in a
    // quiet moment: its first drawing and the first handing of its pixels to the screen take
    // tens of milliseconds, which the start and the first presses do not wait for.
    let panel_first = document.getElementById('panel-first');
    let last_paint = [];  // what the program painted last: { x, y, text } and rectangles
    let recording = null;
    let take_over_asked = false;

    // The program paints only while no command is running; a command that waits for a dialog
    // has its repaint when it ends.
    function paint_now() {
        paint_scheduled = false;
        if (busy || !paint_wanted) return;
        paint_wanted = false;
        recording = [];
        painted.replaceChildren();
        Module._web_paint();
        last_paint = recording;
        recording = null;
        if (panel_first && panel_first_shows(last_paint)) take_over_when_quiet();
        else draw(last_paint);
    }

    // Whether the held panel shows what was painted: the same texts at the same places, in
    // the same order, on the window's own ground (a rectangle over the whole area, its border
    // outside it).
    function panel_first_shows(paint) {
        const spans = panel_first.children;
        let k = 0;
        for (const p of paint) {
            if (p.text === undefined) {
                if (k > 0 || p.left > -1 || p.top > -1 || p.right < 801 || p.bottom < 701) return false;
                continue;
            }
            const span = spans[k++];
            if (!span || span.textContent !== p.text || span.style.left !== p.x + 'px' || span.style.top !== p.y + 'px') return false;
        }
        return k === spans.length;
    }

    function take_over_when_quiet() {
        if (take_over_asked) return;
        take_over_asked = true;
        when_quiet(() => {
            if (panel_first) draw(last_paint);
        });
    }

    function draw(paint) {
        const context = canvas.getContext('2d');
        // One canvas pixel a screen pixel, at the scale the area is shown.
        const ratio = (window.devicePixelRatio || 1) * battlenoteFit.scale;
        if (canvas.width !== Math.round(800 * ratio)) {
            canvas.width = Math.round(800 * ratio);
            canvas.height = Math.round(700 * ratio);
        }
        context.setTransform(ratio, 0, 0, ratio, 0, 0);
        const colours = getComputedStyle(canvas);
        const ink = colours.color;
        const paper = colours.backgroundColor;
        context.font = font();
        context.textBaseline = 'top';
        context.lineWidth = 1;
        for (const p of paint) {
            context.fillStyle = paper;
            if (p.text === undefined) {
                const { left, top, right, bottom } = p;
                context.fillRect(left, top, right - left, bottom - top);
                context.strokeStyle = ink;
                context.strokeRect(left + 0.5, top + 0.5, right - left - 1, bottom - top - 1);
                continue;
            }
            const metrics = context.measureText(p.text);
            const height = (metrics.fontBoundingBoxAscent ?? FONT_PIXELS) + (metrics.fontBoundingBoxDescent ?? 0);
            context.fillRect(p.x, p.y, Math.ceil(metrics.width), Math.max(FONT_PIXELS, Math.ceil(height)));
            context.fillStyle = ink;
            context.fillText(p.text, p.x, p.y);
        }
        if (panel_first) {
            panel_first.remove();
            panel_first = null;
        }
    }

    function paint_rectangle(left, top, right, bottom) {
        recording.push({ left, top, right, bottom });
    }

    function paint_text(x, y, bytes) {
        const text = decode(bytes);
        recording.push({ x, y, text });
        // The same text for screen readers, where it stands.
        const line = document.createElement('p');
        line.dataset.x = String(x);
        line.dataset.y = String(y);
        line.textContent = text;
        painted.appendChild(line);
    }

    // ---- Accessibility ----------------------------------------------------------------------

    function set_accessible_name(handle, bytes) {
        const c = control(handle);
        if (!c) return;
        const name = decode(bytes);
        if (c.element.getAttribute('aria-label') !== name) c.element.setAttribute('aria-label', name);
    }

    // The status panel's lines, for screen readers: a live region they announce when it changes,
    // kept out of sight (the canvas shows the same lines). The window is a region named by its
    // title and described by them (index.html); the canvas and its copy of every painted text
    // stay out of the accessible tree, since the controls' names carry the labels and the live
    // region the lines.
    const panel_status = document.getElementById('panel-status');

    function set_window_description(bytes) {
        const text = decode(bytes);
        // The lines the page already holds are not announced again.
        if ([...panel_status.children].map((line) => line.textContent).join('\n') === text) return;
        const lines = text.split('\n').map((text) => {
            const line = document.createElement('div');
            line.textContent = text;
            return line;
        });
        panel_status.replaceChildren(...lines);
    }

    // ---- Commands ---------------------------------------------------------------------------

    // A click that comes while a command still runs (a dialog has closed, and the command goes
    // on a moment later) waits for it, as a window system's message queue would keep it; so do
    // the start and the recovery copy's calls.
    const waiting_calls = [];

    // The window says it is busy while the program changes it, so that a screen reader waits
    // for the screen it ends on; a command waiting for the user's answer in a dialog is not busy.
    function mark_busy() {
        const now = busy && dialogs_open === 0;
        if ((area.getAttribute('aria-busy') === 'true') !== now) area.setAttribute('aria-busy', String(now));
    }

    // Runs one call into the program at a time; the promise settles when it has ended.
    function run_call(call) {
        if (!Module.calledRun) return Promise.resolve();
        if (busy) return new Promise((resolve) => waiting_calls.push({ call, resolve }));
        busy = true;
        mark_busy();
        return call()
            .catch((reason) => console.error(reason))
            .finally(() => {
                busy = false;
                if (waiting_calls.length > 0) {
                    const next = waiting_calls.shift();
                    run_call(next.call).then(next.resolve);
                } else {
                    mark_busy();
                    if (paint_wanted) repaint();
                }
            });
    }

    function command(id) {
        return run_call(() => Module.ccall('web_command', 'number', ['number'], [id], { async: true }));
    }

    // A list's change event comes of the user alone; the program's own choices send none.
    function choice(id) {
        return run_call(() => Module.ccall('web_choice', null, ['number'], [id], { async: true }));
    }

    // ---- The notice and the file dialogs ----------------------------------------------------

    const notice = document.getElementById('notice');
    const file_dialog = document.getElementById('file-dialog');
    const file_name = document.getElementById('file-name');
    const file_pick = document.getElementById('file-pick');
    const file_ok = document.getElementById('file-ok');
    let picked = null;  // the file last chosen in a loading dialog: { name, bytes }
    let launched = null;  // a file the page was opened with, for the next loading dialog

    // Opens a modal dialog and resolves with the value of the button that closed it ('' for
    // Escape).
    function run_dialog(dialog) {
        // The page may be hidden and never come back while the dialog is open, and the program
        // cannot be called then: the copy is brought up to date now, while the screen stands
        // as the user left it.
        if (Module.calledRun) Module.ccall('web_keep_copy', null, [], []);
        return new Promise((resolve) => {
            dialog.returnValue = '';
            // The window is busy again from the answer on: the close event comes a moment later.
            const form = dialog.querySelector('form');
            let open = true;
            const answered = () => {
                if (!open) return;
                open = false;
                --dialogs_open;
                mark_busy();
            };
            form.addEventListener('submit', answered);
            dialog.addEventListener('close', () => {
                form.removeEventListener('submit', answered);
                answered();
                resolve(dialog.returnValue);
            }, { once: true });
            dialog.showModal();
            ++dialogs_open;
            mark_busy();
        });
    }

    async function show_message(text, caption) {
        started_up();
        document.getElementById('notice-caption').textContent = decode(caption);
        document.getElementById('notice-text').textContent = decode(text).replace(/\r\n/g, '\n');
        await run_dialog(notice);
    }

    function base_name(path) {
        return path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
    }

    async function show_file_dialog(request) {
        started_up();
        const loading = request.mustExist;
        if (loading && launched) {
            picked = launched;
            launched = null;
            return picked.name;
        }
        document.getElementById('file-title').textContent = decode(request.title);
        document.getElementById('file-type').replaceChildren(new Option(decode(request.description)));
        document.getElementById('file-name-row').hidden = loading;
        document.getElementById('file-pick-row').hidden = !loading;
        file_ok.textContent = loading ? '開く' : '保存';
        if (loading) {
            file_pick.value = '';
            file_pick.accept = request.patterns.split(';').map((p) => p.replace(/^\*/, '')).join(',');
            file_ok.disabled = true;
        } else {
            file_name.value = base_name(request.initial);
            file_ok.disabled = file_name.value.trim() === '';
        }
        const answer = await run_dialog(file_dialog);
        if (answer !== 'ok') return null;
        // The name as typed: the program adds the extension to the file it writes.
        if (!loading) return base_name(file_name.value.trim());
        const file = file_pick.files[0];
        if (!file) return null;
        let bytes = null;
        try {
            bytes = new Uint8Array(await file.arrayBuffer());
        } catch (error) {
            bytes = null;  // the program tells that the file could not be read
        }
        picked = { name: file.name, bytes };
        return file.name;
    }

    file_name.addEventListener('input', () => {
        file_ok.disabled = file_name.value.trim() === '';
    });
    file_pick.addEventListener('change', () => {
        file_ok.disabled = file_pick.files.length === 0;
    });

    // ---- Files ------------------------------------------------------------------------------

    const PLAYER_FILE = 'player.txt';
    const PLAYER_KEY = 'battlenote:player.txt';

    function stored_player_file() {
        try {
            const kept = localStorage.getItem(PLAYER_KEY);
            if (kept === null) return null;
            return Uint8Array.from(kept, (c) => c.charCodeAt(0));
        } catch (error) {
            return null;
        }
    }

    function read_file(path) {
        if (picked && picked.name === path) return picked.bytes;
        if (path === PLAYER_FILE) return stored_player_file();
        return null;
    }

    // Saving offers the bytes as a download under the chosen name; nothing leaves the browser.
    function write_file(path, bytes) {
        try {
            const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
            const link = document.createElement('a');
            link.href = url;
            link.download = base_name(path);
            document.body.appendChild(link);
            link.click();
            link.remove();
            setTimeout(() => URL.revokeObjectURL(url), 60000);
            return true;
        } catch (error) {
            return false;
        }
    }

    // ---- The recovery copy, kept in the browser's local storage ------------------------------

    // Each page keeps its copy under a slot of its own and holds a lock of that name while it
    // lives (the browser lets go of it when the page goes, however it goes); a copy whose lock
    // no page holds belongs to a page that has ended. The tab remembers its page's slot for the
    // session, so that a reload finds the page before it; but a tab opened as a copy of another
    // copies that memory too, so the slot is the tab's own only once its lock can be had: a
    // living tab holding it keeps it (a reloaded page lets go of it within moments).
    const COPY_PREFIX = 'battlenote:copy:';
    const DISCARDED_COPY = 'battlenote:discarded-copy';
    const RECORD_PREFIX = 'battlenote:record:';
    const SLOT_KEY = 'battlenote:slot';
    const own_slot = `${Date.now()}-${Math.floor(Math.random() * 1e9)}`;
    // The tab's memory is read, and given this page's slot, only once there are copies or this
    // page keeps one: the first read of the session's storage waits for the browser.
    let previous_slot;

    function remember_slot() {
        if (previous_slot !== undefined) return;
        try {
            previous_slot = sessionStorage.getItem(SLOT_KEY);
            sessionStorage.setItem(SLOT_KEY, own_slot);
        } catch (error) {
            previous_slot = null;
        }
    }

    // The browser's locks, asked first, keep the page waiting for the browser a moment: the page
    // asks for its own slot's lock after the start, when idle, or before it first keeps a copy
    // there, whichever comes first; and for the previous slot's only when there are copies.
    let own_lock_asked = false;

    function hold_own_lock() {
        remember_slot();
        if (own_lock_asked) return;
        own_lock_asked = true;
        if (navigator.locks) navigator.locks.request(COPY_PREFIX + own_slot, () => new Promise(() => {})).catch(() => {});
    }

    // Resolves with whether the previous slot is this tab's: its lock taken (and then kept, as
    // the page holds its own) within five seconds: a reloaded page under load may take a while to go.
    let previous_slot_taken = null;

    function previous_slot_ours() {
        remember_slot();
        previous_slot_taken ??= (previous_slot === null || !navigator.locks || typeof AbortSignal.timeout !== 'function')
            ? Promise.resolve(previous_slot !== null)
            : new Promise((resolve) => {
                navigator.locks.request(COPY_PREFIX + previous_slot, { signal: AbortSignal.timeout(5000) }, () => {
                    resolve(true);
                    return new Promise(() => {});
                }).catch(() => resolve(false));
            });
        return previous_slot_taken;
    }
    let persistence_asked = false;

    function as_stored_text(bytes) {
        let text = '';
        for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode(...bytes.subarray(i, i + 8192));
        return text;
    }

    // The slots of ended pages' copies; null when the browser keeps no storage for the page.
    async function list_ended_copies() {
        const slots = [];
        try {
            for (let i = 0; i < localStorage.length; ++i) {
                const key = localStorage.key(i);
                if (key !== null && key.startsWith(COPY_PREFIX)) slots.push(key.slice(COPY_PREFIX.length));
            }
        } catch (error) {
            return null;
        }
        // With no copy kept, the browser's locks need not be asked (a round trip to it at start).
        if (slots.length === 0) return slots;
        remember_slot();
        // A slot's lock held, or asked for by a page that has not got it yet, is a living page's.
        const held = new Set();
        try {
            if (navigator.locks) {
                const locks = await navigator.locks.query();
                for (const lock of [...locks.held, ...locks.pending]) held.add(lock.name);
            }
        } catch (error) {
            // Without the locks every other copy counts as ended.
        }
        const previous_ours = await previous_slot_ours();
        return slots.filter((slot) => slot !== own_slot &&
            (slot === previous_slot ? previous_ours : !held.has(COPY_PREFIX + slot)));
    }

    function read_copy(slot) {
        try {
            const kept = localStorage.getItem(COPY_PREFIX + slot);
            return kept === null ? null : Uint8Array.from(kept, (c) => c.charCodeAt(0));
        } catch (error) {
            return null;
        }
    }

    // Whether the copy moved.
    function move_copy(from_key, to_key) {
        try {
            const kept = localStorage.getItem(from_key);
            if (kept === null) return false;
            localStorage.setItem(to_key, kept);
            localStorage.removeItem(from_key);
            return true;
        } catch (error) {
            // Left where it is: it is offered again rather than lost.
            return false;
        }
    }

    function write_own_copy(bytes) {
        hold_own_lock();
        try {
            localStorage.setItem(COPY_PREFIX + own_slot, as_stored_text(bytes));
        } catch (error) {
            return false;
        }
        if (!persistence_asked && navigator.storage && navigator.storage.persist) {
            persistence_asked = true;
            navigator.storage.persist().catch(() => {});
        }
        return true;
    }

    function remove_own_copy() {
        try {
            localStorage.removeItem(COPY_PREFIX + own_slot);
        } catch (error) {
            // Nothing was kept.
        }
    }

    // About a second after the first change, however many follow: the copy is never more than
    // about a second old, and typing itself never waits for it.
    let copy_timer = null;

    function start_copy_timer() {
        if (copy_timer !== null) return;
        copy_timer = setTimeout(() => {
            copy_timer = null;
            run_call(() => Module.ccall('web_keep_copy', null, [], [], { async: true }));
        }, 1000);
    }

    // The page is being hidden, the last moment a mobile browser reliably gives: the copy is
    // written now, unless a dialog of the program is open (then the last copy stands).
    function keep_copy_now() {
        if (!Module.calledRun || busy) return;
        if (copy_timer !== null) clearTimeout(copy_timer);
        copy_timer = null;
        run_call(() => Module.ccall('web_keep_copy', null, [], [], { async: true }));
    }

    document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'hidden') keep_copy_now();
    });
    window.addEventListener('pagehide', keep_copy_now);

    const question = document.getElementById('question');

    async function ask_yes_no(text, caption) {
        started_up();
        document.getElementById('question-caption').textContent = decode(caption);
        document.getElementById('question-text').textContent = decode(text);
        return (await run_dialog(question)) === 'yes';
    }

    // ---- player.txt, picked once and kept ---------------------------------------------------

    const player_state = document.getElementById('player-state');
    const player_input = document.getElementById('player-input');
    const player_forget = document.getElementById('player-forget');
    const player_reload = document.getElementById('player-reload');

    // The bar the page holds from its first frame tells that nothing is kept; the start changes
    // it only where that is not so, as a change costs the frame that first shows the running
    // program a new layout.
    const NOTHING_KEPT = player_state.textContent;

    function show_player_state(changed) {
        const bytes = stored_player_file();
        const state = bytes === null ? NOTHING_KEPT : `このブラウザに保存済み（${bytes.length} バイト）`;
        if (player_state.textContent !== state) player_state.textContent = state;
        if (player_forget.disabled !== (bytes === null)) player_forget.disabled = bytes === null;
        if (player_reload.hidden === changed) player_reload.hidden = !changed;
    }

    function keep_player_file(bytes) {
        try {
            if (bytes === null) {
                localStorage.removeItem(PLAYER_KEY);
            } else {
                let text = '';
                for (const b of bytes) text += String.fromCharCode(b);
                localStorage.setItem(PLAYER_KEY, text);
            }
            show_player_state(true);
        } catch (error) {
            player_state.textContent = 'このブラウザには保存できません';
        }
    }

    document.getElementById('player-pick').addEventListener('click', () => player_input.click());
    player_input.addEventListener('change', async () => {
        const file = player_input.files[0];
        if (!file) return;
        keep_player_file(new Uint8Array(await file.arrayBuffer()));
        player_input.value = '';
    });
    player_forget.addEventListener('click', () => keep_player_file(null));
    player_reload.addEventListener('click', () => location.reload());
    show_player_state(false);

    // ---- What the program calls -----------------------------------------------------------

    globalThis.battlenotePage = {
        createControl: create_control,
        destroyControl: destroy_control,
        setText: set_text,
        textBytes: text_bytes,
        setFocus: set_focus,
        selectRange: select_range,
        addItem: add_item,
        chooseItem: choose_item,
        readChoice: read_choice,
        repaint,
        showMessage: show_message,
        askYesNo: ask_yes_no,
        listEndedCopies: list_ended_copies,
        readCopy: read_copy,
        // The program's other records beside the copies, by name.
        readRecord: (name) => {
            try {
                const kept = localStorage.getItem(RECORD_PREFIX + name);
                return kept === null ? null : Uint8Array.from(kept, (c) => c.charCodeAt(0));
            } catch (error) {
                return null;
            }
        },
        writeRecord: (name, bytes) => {
            try {
                localStorage.setItem(RECORD_PREFIX + name, as_stored_text(bytes));
                return true;
            } catch (error) {
                return false;
            }
        },
        adoptCopy: (slot) => {
            hold_own_lock();
            return move_copy(COPY_PREFIX + slot, COPY_PREFIX + own_slot);
        },
        discardCopy: (slot) => move_copy(COPY_PREFIX + slot, DISCARDED_COPY),
        discardOwnCopy: () => move_copy(COPY_PREFIX + own_slot, DISCARDED_COPY),
        writeOwnCopy: write_own_copy,
        removeOwnCopy: remove_own_copy,
        startCopyTimer: start_copy_timer,
        fileDialog: show_file_dialog,
        readFile: read_file,
        writeFile: write_file,
        toCodePage932: to_code_page_932,
        paintRectangle: paint_rectangle,
        paintText: paint_text,
        setAccessibleName: set_accessible_name,
        setWindowDescription: set_window_description,
        takeNumbers: (numbers) => {
            ({ lineEdit: LINE_EDIT, multiLineEdit: MULTI_LINE_EDIT, pushButton: PUSH_BUTTON,
               dropDownList: DROP_DOWN_LIST } = numbers.kinds);
            LOAD_COMMAND = numbers.loadCommand;
            SHORTCUTS = numbers.shortcuts;
        },
        // The window's title: code page 932 bytes, then a file name and more bytes where given.
        setTitle: (before, file_name = '', after = new Uint8Array()) => {
            // The title the page already shows (the start's) is not told to the browser again.
            const title = decode(before) + file_name + decode(after);
            if (document.title !== title) document.title = title;
            if (area.getAttribute('aria-label') !== title) area.setAttribute('aria-label', title);
        },
        // For the page's tests: the code page 932 form of a text, as the program gets it.
        encode,
    };

    // ---- Files opened with the installed app -----------------------------------------------

    // The program's load command, which a text log opened with the installed app (the manifest's
    // file handler) goes to as if picked in its dialog: the same checks, the same notices.
    // Told by the program at start, before a launched file is taken (see takeNumbers).
    let LOAD_COMMAND = null;
    // The numbers of the program's shortcuts, by name; told at start like the load command.
    let SHORTCUTS = null;
    const when_started = [];

    async function open_launched(params) {
        const handle = params.files[0];
        if (!handle) return;
        let name = handle.name;
        let bytes = null;
        try {
            const file = await handle.getFile();
            name = file.name;
            bytes = new Uint8Array(await file.arrayBuffer());
        } catch (error) {
            bytes = null;  // the program tells that the file could not be read
        }
        const load = () => {
            launched = { name, bytes };
            // The turn screen has no load command: the file is left alone there.
            return command(LOAD_COMMAND).finally(() => { launched = null; });
        };
        if (Module.calledRun) await load();
        else await new Promise((resolve) => when_started.push(() => load().then(resolve)));
    }

    if ('launchQueue' in window) launchQueue.setConsumer(open_launched);

    // ---- Start ------------------------------------------------------------------------------

    // Work that can wait runs in a quiet moment: an idle time with no frame awaited (the browser
    // gives up to 50 ms), or the first idle time after three seconds without one.
    const QUIET_MS = 40;

    function when_quiet(work) {
        if (!('requestIdleCallback' in window)) {
            setTimeout(work, 500);
            return;
        }
        const asked = performance.now();
        const wait = (deadline) => {
            if (deadline.timeRemaining() < QUIET_MS && performance.now() - asked < 3000) requestIdleCallback(wait);
            else work();
        };
        requestIdleCallback(wait);
    }

    const local = location.protocol === 'file:';

    // The service worker keeps the page's files for use offline; none runs from file://. It is
    // registered in a quiet moment once the page has loaded: after the program's start and the
    // presses made before it.
    if (!local && 'serviceWorker' in navigator) {
        const register = () => {
            navigator.serviceWorker.register('service-worker.js').catch((error) => console.warn(error));
        };
        if (document.readyState === 'complete') when_quiet(register);
        else window.addEventListener('load', () => when_quiet(register));
    }

    // The start may ask whether to restore a recovery copy: everything else waits for it. The
    // panel goes into the same frame as the controls, not one frame later. Then the presses made
    // before the program ran, in their order. The marks time the start.
    return () => {
        performance.mark('battlenote-module-ready');
        run_call(() => Module.ccall('web_start', null, [], [], { async: true })).then(() => {
            performance.mark('battlenote-started');
            started_up();
            paint_now();
            const presses = globalThis.battlenoteEarlyPresses;
            globalThis.battlenoteEarlyPresses = null;
            const pressed = Promise.all(presses.map((id) => command(id)));
            for (const run of when_started.splice(0)) run();
            when_quiet(hold_own_lock);
            pressed.then(() => requestAnimationFrame(() => performance.mark('battlenote-ready')));
        });
    };
});

// This script and the program's (battlenote.js) run as soon as the page has been read, which may
// be before its first frame; the page's side and the program start only once the frame after
// the first has begun (battlenoteWhenShown, index.html), together, in that frame, so that the
// presses made before are acted on in it. The program's hooks are here before battlenote.js runs.
(function () {
    let start_program = null;
    const after_page_start = [];

    function once_page_started(work) {
        if (start_program) work();
        else after_page_start.push(work);
    }

    globalThis.Module = {
        onRuntimeInitialized() {
            once_page_started(() => start_program());
        },
    };

    // The module's bytes: over http(s) those the page began fetching from the start
    // (battlenoteWasm, index.html), from file:// the text of battlenote-wasm.js, which the page
    // reads once shown (battlenoteWasm then gives null once it has run). Compiled and
    // made into an instance at once when the page starts, so that the program's start goes on in
    // the same task. The browser compiles a module's functions as they are first called:
    // compiling it here only checks it (a few ms), and does not wait for the browser's other
    // work at the end of loading as a compile running beside the page would.
    function bytes_of_text() {
        const text = globalThis.battlenoteWasmText;
        if (typeof text !== 'string') throw new Error('battlenote.wasm could not be read');
        if (Uint8Array.fromBase64) return Uint8Array.fromBase64(text);
        const binary = atob(text);
        const bytes = new Uint8Array(binary.length);
        for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
        return bytes;
    }

    Module.instantiateWasm = (imports, receive) => {
        globalThis.battlenoteWasm.then((fetched) => once_page_started(() => {
            try {
                const module = new WebAssembly.Module(fetched ?? bytes_of_text());
                receive(new WebAssembly.Instance(module, imports), module);
            } catch (error) {
                console.error(error);
            }
        }));
        return {};
    };

    battlenoteWhenShown(() => {
        start_program = battlenoteStartPage();
        for (const work of after_page_start.splice(0)) work();
    });
})();
