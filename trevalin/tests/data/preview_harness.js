// Runs preview_code.js against a small stand-in for the browser's document,
// built from the cards of a written preview page, and checks that one card
// shows at a time and that links and page menus move between them.
// Usage: node preview_harness.js preview_code.js page.html
'use strict';
const fs = require('fs');
const vm = require('vm');
const assert = require('assert');

const code = fs.readFileSync(process.argv[2], 'utf8');
const html = fs.readFileSync(process.argv[3], 'utf8');

function classList() {
    const set = new Set();
    return {
        add: (c) => set.add(c),
        contains: (c) => set.has(c),
        toggle: (c, on) => (on ? set.add(c) : set.delete(c)),
    };
}

const cards = [];
for (const m of html.matchAll(/<section class="card" id="([^"]+)">/g)) {
    const card = { id: m[1], classList: classList() };
    card.classList.add('card');
    cards.push(card);
}
assert.ok(cards.length >= 2, 'the page has cards');

const handlers = { window: {}, document: {} };
const on = (where) => (type, f) => { (handlers[where][type] = handlers[where][type] || []).push(f); };
const fire = (where, type, event) => (handlers[where][type] || []).forEach((f) => f(event || {}));

const screen = { id: 'screen', scrollTop: 40, classList: classList() };
const document = {
    body: { classList: classList() },
    querySelectorAll: (selector) => (selector === '.card' ? cards : []),
    getElementById: (id) => (id === 'screen' ? screen : cards.find((c) => c.id === id) || null),
    addEventListener: on('document'),
};
let hash = '';
const window = {
    addEventListener: on('window'),
    location: {
        get hash() { return hash; },
        set hash(value) { hash = value.startsWith('#') ? value : '#' + value; fire('window', 'hashchange'); },
    },
};

vm.runInNewContext(code, { window, document });

const shown = () => cards.filter((c) => c.classList.contains('current')).map((c) => c.id);
assert.ok(document.body.classList.contains('scripted'), 'the page is marked as scripted');
assert.deepStrictEqual(shown(), [cards[0].id], 'the first card shows first');

// A link to another card.
const last = cards[cards.length - 1];
window.location.hash = '#' + last.id;
assert.deepStrictEqual(shown(), [last.id], 'a link shows its card');
assert.strictEqual(screen.scrollTop, 0, 'the screen scrolls back to the top');

// A page menu.
fire('document', 'change', { target: { classList: classList(), value: cards[1].id } }); // not a menu
assert.deepStrictEqual(shown(), [last.id], 'other controls change nothing');
const menu = { classList: classList(), value: cards[1].id };
menu.classList.add('menu');
fire('document', 'change', { target: menu });
assert.deepStrictEqual(shown(), [cards[1].id], 'a menu entry shows its card');

// An address naming no card shows the first one.
window.location.hash = '#nothing-here';
assert.deepStrictEqual(shown(), [cards[0].id], 'an unknown card falls back to the first');
console.log('ok');
