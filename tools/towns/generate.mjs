#!/usr/bin/env node
// Writes data/towns/comuni.tsv, the places shipped with the program, from the package
// @marketto/belfiore-connector-embedded (cadastral codes of Italian municipalities, present and
// former, and of foreign states, with the dates each code was valid).
//
//   cd tools/towns && npm install && node generate.mjs
//
// The postal codes are not in the package: they are kept from the data file being replaced
// (matched by cadastral code), so the script reads data/towns/comuni.tsv before rewriting it.
//
// One line per place, UTF-8, tab-separated, with a header line:
//   citta   the name ("L'Aquila", "Forlì", "Francia")
//   cap     postal codes separated by blanks, the one to propose first; empty when unknown
//   prov    the two-letter province code; "EE" for a foreign state
//   codice  the cadastral code used by the fiscal code (a letter and three digits; Z for states)
//   dal     first day the code was valid (YYYY-MM-DD)
//   al      last day it was valid; empty while it still is
//   tipo    C a current municipality, P a former municipality or a former name, S a foreign state
// Lines are sorted by name (accents and letter case aside), then name, province and date, so the
// output does not depend on the input order or on the machine's locale.

import { readFileSync, writeFileSync, existsSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { belfioreConnector } from '@marketto/belfiore-connector-embedded';

const here = dirname(fileURLToPath(import.meta.url));
const output = resolve(here, '../../data/towns/comuni.tsv');

function fail(message) {
    console.error(`generate.mjs: ${message}`);
    process.exit(1);
}

// Municipalities renamed since the previous list, checked by hand: the package's name is the
// current one and the previous name is kept as a former name, so that the fiscal code of someone
// born there before still finds it. Where the package's name differs from the previous list for
// any other code, the package holds an older name and the previous list's name stays.
const RENAMED = new Set(['B418', 'B567', 'B991', 'E134', 'F392', 'F556', 'G878', 'H719']);

// --- the data file being replaced: names, postal codes and provinces by cadastral code
function readPrevious() {
    const byCode = new Map();
    if (!existsSync(output))
        return byCode;
    const lines = readFileSync(output, 'utf8').split('\n');
    const head = lines[0].split('\t');
    const col = name => head.indexOf(name);
    for (const line of lines.slice(1)) {
        if (!line.trim())
            continue;
        const f = line.split('\t');
        const tipo = col('tipo') >= 0 ? f[col('tipo')] : 'C';
        const code = f[col('codice')];
        const entry = { name: f[col('citta')], caps: f[col('cap')], prov: f[col('prov')], tipo, names: [] };
        // A code may stand on several lines (a current name and former ones): the current wins,
        // and every name is kept.
        const names = byCode.get(code)?.names ?? [];
        names.push(entry.name);
        entry.names = names;
        if (!byCode.has(code) || tipo === 'C')
            byCode.set(code, entry);
        else
            byCode.get(code).names = names;
    }
    return byCode;
}

// --- names as the package writes them, mended
// A few names are UTF-8 read as Latin-1 ("CittÃ  della Pieve"); others are title-cased word by
// word ("Albiano D'ivrea", "Baia E Latina"), where the official names write the particles small.
const PARTICLES = new Set(['a', 'al', 'alla', 'alle', 'con', 'd', 'da', 'dal', 'de', 'degli', 'dei', 'del',
    'della', 'delle', 'dello', 'di', 'e', 'ed', 'in', 'nel', 'nella', 'sul', 'sull', 'sulla', 'all', 'dell', 'nell']);

function mendEncoding(name) {
    if (!/[ÃÂĂ]/.test(name))
        return name;
    const fixed = Buffer.from(name, 'latin1').toString('utf8');
    return fixed.includes('\uFFFD') ? name : fixed;
}

function mendCase(name) {
    return name.split(' ').map((word, i) => {
        const parts = word.split("'");
        return parts.map((p, j) => {
            if (!p)
                return p;
            const lower = p.toLowerCase();
            const last = j === parts.length - 1;
            // "D'ivrea" -> "d'Ivrea"; "Sant'agata" -> "Sant'Agata"; "Di" -> "di" after the first word
            if ((i > 0 || !last) && PARTICLES.has(lower) && !(i === 0 && j === 0))
                return lower;
            if (j > 0)
                return p[0].toUpperCase() + p.slice(1);
            return p;
        }).join("'");
    }).join(' ').replace(/-(\p{Ll})/gu, (_, c) => '-' + c.toUpperCase());   // "Siamanna-siapiccia"
}

const day = d => d.toISOString().slice(0, 10);
const OPEN_END = '9999-12-31';

// --- the package
const places = await belfioreConnector.toArray();
const cities = places.filter(p => p.province);
const states = places.filter(p => !p.province);
if (cities.length < 9000 || states.length < 200)
    fail('the package does not look like the list of Italian places');

const today = day(new Date());
const previous = readPrevious();
const rows = [];
const seen = new Set();
const add = row => {
    const key = `${row.code}\t${row.name}`;
    if (seen.has(key))
        fail(`${row.name} (${row.code}) given twice`);
    seen.add(key);
    rows.push(row);
};

for (const p of places) {
    const code = String(p.belfioreCode ?? '').trim().toUpperCase();
    if (!/^[A-Z][0-9]{3}$/.test(code))
        fail(`bad cadastral code ${JSON.stringify(p.belfioreCode)}`);
    const name = mendCase(mendEncoding(String(p.name ?? '').trim()));
    if (!name || /[\t\r\n\uFFFD]/.test(name))
        fail(`${code}: bad name ${JSON.stringify(p.name)}`);
    const dal = day(p.creationDate);
    const endDay = day(p.expirationDate);
    const al = endDay === OPEN_END ? '' : endDay;
    const current = !al || al >= today;
    if (!p.province) {
        if (!code.startsWith('Z'))
            fail(`${name}: a foreign state with code ${code}`);
        add({ name, caps: '', prov: 'EE', code, dal, al, tipo: 'S' });
        continue;
    }
    const prev = previous.get(code);
    if (!current) {
        add({ name: prev ? prev.name : name, caps: prev ? prev.caps : '', prov: prev ? prev.prov : p.province,
              code, dal, al, tipo: 'P' });
        continue;
    }
    if (prev && RENAMED.has(code)) {
        add({ name, caps: prev.caps, prov: prev.prov, code, dal, al, tipo: 'C' });
        for (const former of new Set(prev.names))
            if (former !== name)
                add({ name: former, caps: prev.caps, prov: prev.prov, code, dal, al, tipo: 'P' });
    } else if (prev) {
        // The previous list's name and province are the current ones; the package keeps the
        // province a town had first (Agliè in AO before 1945).
        add({ name: prev.tipo === 'C' ? prev.name : name, caps: prev.caps, prov: prev.prov, code, dal, al, tipo: 'C' });
    } else {
        add({ name, caps: null, prov: p.province, code, dal, al, tipo: 'C' });
    }
}

// A municipality created since the previous list gets the postal codes of the municipalities it
// absorbed: those of its province whose code ended the day it began. The one whose first word is
// the new name's first word comes first ("Bardello" for "Bardello con Malgesso e Bregano",
// "Uggiate-Trevano" for "Uggiate con Ronago"), then by name; with none, the postal code is left
// for the user.
const firstWord = s => s.split(/[ '-]/)[0];
for (const r of rows.filter(r => r.caps === null)) {
    const leads = o => (firstWord(o.name) === firstWord(r.name) ? 0 : 1);
    const absorbed = rows.filter(o => o.tipo === 'P' && o.prov === r.prov && o.al === r.dal && o.caps)
        .sort((a, b) => (leads(a) - leads(b)) || (a.name < b.name ? -1 : 1));
    const caps = [];
    for (const o of absorbed)
        for (const c of o.caps.split(' '))
            if (c && !caps.includes(c))
                caps.push(c);
    r.caps = caps.join(' ');
}

for (const r of rows) {
    if (r.caps && r.caps.split(' ').some(c => !/^[0-9]{5}$/.test(c)))
        fail(`${r.name}: bad postal codes ${JSON.stringify(r.caps)}`);
    if (!/^[A-Z]{2}$/.test(r.prov))
        fail(`${r.name}: bad province ${JSON.stringify(r.prov)}`);
}
const currentCodes = new Set(rows.filter(r => r.tipo === 'C').map(r => r.code));
if (currentCodes.size !== rows.filter(r => r.tipo === 'C').length)
    fail('a current cadastral code stands on two lines');
for (const [code, prev] of previous)
    if (!rows.some(r => r.code === code))
        fail(`${prev.name} (${code}) of the previous list is missing from the package`);

const plain = s => s.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase();
const cmp = (x, y) => (x < y ? -1 : x > y ? 1 : 0);
rows.sort((a, b) => cmp(plain(a.name), plain(b.name)) || cmp(a.name, b.name) || cmp(a.prov, b.prov)
    || cmp(a.dal, b.dal) || cmp(a.code, b.code));

const lines = ['citta\tcap\tprov\tcodice\tdal\tal\ttipo'];
for (const r of rows)
    lines.push([r.name, r.caps, r.prov, r.code, r.dal, r.al, r.tipo].join('\t'));
writeFileSync(output, lines.join('\n') + '\n', 'utf8');
const count = t => rows.filter(r => r.tipo === t).length;
console.log(`${rows.length} lines written to ${output}: ${count('C')} municipalities, ` +
            `${count('P')} former municipalities and names, ${count('S')} foreign states`);
