// Resolves the references a written page makes to files (image sources,
// links and menu entries that are not card or web addresses) the way a
// browser does, with the WHATWG URL rules: new URL(reference, page). Prints
// one line per reference, "<reference> -> <file name>" for a file of the
// page's own folder that exists, "<reference> -> MISSING <path>" otherwise.
// Usage: node resolve_refs.js page.html|deck.wml
'use strict';
const fs = require('fs');
const path = require('path');
const { pathToFileURL, fileURLToPath } = require('url');

const page = path.resolve(process.argv[2]);
const markup = fs.readFileSync(page, 'utf8');
const wml = page.endsWith('.wml');

// Attribute values as the markup writes them, entities read.
function attributeValue(raw) {
    let value = raw
        .replace(/&#x([0-9a-f]+);/gi, (_, h) => String.fromCodePoint(parseInt(h, 16)))
        .replace(/&#([0-9]+);/g, (_, d) => String.fromCodePoint(parseInt(d, 10)))
        .replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"').replace(/&apos;/g, "'")
        .replace(/&amp;/g, '&');
    // WML's "$$" is one "$".
    return wml ? value.replace(/\$\$/g, '$') : value;
}

const base = pathToFileURL(page);
for (const m of markup.matchAll(/\s(src|href|onpick)="([^"]*)"/g)) {
    const reference = attributeValue(m[2]);
    if (reference.startsWith('#') || /^(https?|mailto|tel):/i.test(reference))
        continue;
    const url = new URL(reference, base);
    const file = url.protocol === 'file:' ? fileURLToPath(url) : '';
    const inFolder = file !== '' && path.dirname(file) === path.dirname(page) && url.search === '' && url.hash === '';
    if (inFolder && fs.existsSync(file))
        console.log(`${reference} -> ${path.basename(file)}`);
    else
        console.log(`${reference} -> MISSING ${url.href}`);
}
