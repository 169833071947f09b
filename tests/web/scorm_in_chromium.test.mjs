// SCORM packages played in Chromium under a runtime nobody here wrote: npm's
// scorm-again (Scorm12API, Scorm2004API), set as window.API / API_1484_11 in
// a parent page that loads the package's index.html in a frame, both served
// from one made-up origin. Typed answers give the interactions, score and
// status; a new runtime given the stored suspend_data restores the answers;
// without a runtime the page plays. The manifest is checked against the zip.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';

const root = process.env.MIRVO_ROOT;
const cli = process.env.MIRVO_CLI;
const out = path.join(process.env.MIRVO_TEST_OUT, 'scorm_in_chromium');
const require = createRequire(path.join(root, 'package.json'));
const { chromium } = require('playwright-core');
const { unzipSync, strFromU8 } = require('fflate');
const scormAgain = path.join(root, 'node_modules/scorm-again');
const pictures = path.join(root, 'tests/data/authoring');
const ORIGIN = 'http://lms.test';

const Runtimes = {
  '1.2': { file: 'scorm12.js', global: 'Scorm12API', name: 'API' },
  '2004': { file: 'scorm2004.js', global: 'Scorm2004API', name: 'API_1484_11' },
};

// A picture quiz with two answers a question; half of it passes.
const QUIZ = `title = "Couleurs"
layout = "picture"
answers = 2
columns = ["Couleur", "Anglais"]

[[question]]
answer = "Rouge"
answer2 = "Red"
media = "red.jpg"

[[question]]
answer = "Vert"
answer2 = "Green"
media = "green.gif"
`;

// Choice questions: one right, several right, true or false (its words in
// capitals, false first), a pair of words that is no true-false, and one to
// pick with another accepted (a correct response each).
const CHOICES = `title = "Fleuves"
layout = "text"

[[question]]
text = "Quel fleuve passe à Lyon ?"
choices = ["La Seine", "La Loire", "Le Rhône"]
answer = "Le Rhône"

[[question]]
text = "Lesquels se jettent dans la Méditerranée ?"
choices = ["Le Rhône", "La Seine", "L'Èbre", "Le Nil"]
answer = ["Le Rhône", "L'Èbre", "Le Nil"]

[[question]]
text = "La Seine passe à Paris."
choices = ["FAUX", "VRAI"]
answer = "VRAI"

[[question]]
text = "La Loire est longue."
choices = ["Oui", "Non"]
answer = "Oui"

[[question]]
text = "Un fleuve de Paris ou de Lyon ?"
choices = ["La Loire", "La Seine", "Le Rhône"]
answer = "La Seine"
accept = ["Le Rhône"]
`;

let browser;

function packageOf(version, mastery, source = 'quiz.toml') {
  const name = `${path.basename(source, '.toml')}-${version}-${mastery ?? 'none'}`;
  const args = ['export', source, '--scorm', version, '-o', name + '.zip'];
  if (mastery !== undefined) args.push('--mastery', String(mastery));
  const run = spawnSync(cli, args, { cwd: out, encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return unzipSync(fs.readFileSync(path.join(out, name + '.zip')));
}

// The parent page: the runtime, what the page set on it, and the frame.
function parentPage(version, initial) {
  const r = Runtimes[version];
  return `<!doctype html><html><head><meta charset="utf-8">
<script src="/scorm-again/${r.file}"></script>
<script>
  window.calls = [];
  window.${r.name} = new ${r.global}({ autocommit: false, logLevel: 5 });
  ${initial ? `window.${r.name}.loadFromJSON(${JSON.stringify(initial)});` : ''}
  for (const event of ['LMSInitialize', 'LMSFinish', 'Initialize', 'Terminate']) {
    window.${r.name}.on(event, () => window.calls.push([event]));
  }
  window.${r.name}.on('${version === '1.2' ? 'LMSSetValue' : 'SetValue'}.cmi.*', (element, value) => window.calls.push([element, value]));
</script></head><body><iframe id="sco" src="/package/index.html" width="1000" height="800"></iframe></body></html>`;
}

// A fresh context (its own storage) that serves the parent, the runtime and
// the package from ORIGIN and nothing else.
async function launch(files, parentHtml) {
  const context = await browser.newContext();
  await context.route('**/*', (route) => {
    const url = new URL(route.request().url());
    if (url.origin !== ORIGIN) return route.abort();
    if (url.pathname === '/parent.html') return route.fulfill({ body: parentHtml, contentType: 'text/html' });
    if (url.pathname.startsWith('/scorm-again/')) {
      return route.fulfill({ path: path.join(scormAgain, 'dist', path.basename(url.pathname)) });
    }
    const file = files[url.pathname.replace('/package/', '')];
    if (!file) return route.fulfill({ status: 404, body: 'not in the package' });
    return route.fulfill({ body: Buffer.from(file), contentType: url.pathname.endsWith('.html') ? 'text/html' : 'application/xml' });
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(ORIGIN + '/parent.html');
  const frame = page.frameLocator('#sco');
  await frame.locator('body[data-ready]').waitFor();
  return { context, page, frame, errors };
}

async function typeInto(frame, box, text) {
  const input = frame.locator(`input[data-box="${box}"]`);
  await input.fill(text);
  await input.press('Enter');
}

const setsOf = (page) => page.evaluate(() => window.calls);
const lastSet = (sets, element) => {
  const found = sets.filter(([e]) => e === element);
  return found.length ? found[found.length - 1][1] : undefined;
};

before(async () => {
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(out, { recursive: true });
  fs.writeFileSync(path.join(out, 'quiz.toml'), QUIZ);
  fs.writeFileSync(path.join(out, 'choices.toml'), CHOICES);
  for (const f of ['red.jpg', 'green.gif']) fs.copyFileSync(path.join(pictures, f), path.join(out, f));
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-gpu'] });
});

after(async () => {
  await browser?.close();
});

for (const version of ['1.2', '2004']) {
  const v12 = version === '1.2';
  const key = {
    status: v12 ? 'cmi.core.lesson_status' : 'cmi.completion_status',
    raw: v12 ? 'cmi.core.score.raw' : 'cmi.score.raw',
    response: v12 ? 'student_response' : 'learner_response',
    wrong: v12 ? 'wrong' : 'incorrect',
    session: v12 ? 'cmi.core.session_time' : 'cmi.session_time',
  };

  test(`SCORM ${version}: the manifest lists exactly the package's files`, () => {
    const files = packageOf(version, 50);
    const manifest = strFromU8(files['imsmanifest.xml']);
    assert.ok(!manifest.startsWith('\uFEFF'), 'a byte-order mark');
    const namespaces = v12
      ? ['http://www.imsproject.org/xsd/imscp_rootv1p1p2', 'http://www.adlnet.org/xsd/adlcp_rootv1p2']
      : ['http://www.imsglobal.org/xsd/imscp_v1p1', 'http://www.adlnet.org/xsd/adlcp_v1p3',
        'http://www.adlnet.org/xsd/adlseq_v1p3', 'http://www.imsglobal.org/xsd/imsss'];
    for (const ns of namespaces) assert.ok(manifest.includes(`"${ns}"`), ns);
    assert.match(manifest, v12 ? /adlcp:scormtype="sco"/ : /adlcp:scormType="sco"/);
    assert.match(manifest, v12 ? /<schemaversion>1\.2<\/schemaversion>/ : /<schemaversion>2004 4th Edition<\/schemaversion>/);
    assert.equal((manifest.match(/<organization /g) || []).length, 1);
    assert.equal((manifest.match(/<item /g) || []).length, 1);
    assert.equal((manifest.match(/<resource /g) || []).length, 1);
    const listed = [...manifest.matchAll(/<file href="([^"]+)"/g)].map((m) => m[1]).sort();
    const zipped = Object.keys(files).filter((f) => f !== 'imsmanifest.xml').sort();
    assert.deepEqual(listed, zipped);
  });

  test(`SCORM ${version}: typed answers give interactions, score and status; a new runtime resumes`, async () => {
    const files = packageOf(version, 50);
    const first = await launch(files, parentPage(version));
    // Going through an empty box is no answer to record.
    await first.frame.locator('input[data-box="4"]').focus();
    await first.frame.locator('input[data-box="1"]').focus();
    await typeInto(first.frame, 1, 'Rouge');
    let sets = await setsOf(first.page);
    assert.ok(sets.some(([e]) => e === (v12 ? 'LMSInitialize' : 'Initialize')), 'never initialised');
    assert.equal(lastSet(sets, 'cmi.interactions.0.id'), 'q1_a1');
    assert.equal(lastSet(sets, 'cmi.interactions.0.type'), 'fill-in');
    assert.equal(lastSet(sets, `cmi.interactions.0.${key.response}`), 'Rouge');
    assert.equal(lastSet(sets, 'cmi.interactions.0.result'), 'correct');
    if (!v12) assert.match(lastSet(sets, 'cmi.interactions.0.timestamp'), /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d$/);
    assert.equal(lastSet(sets, key.status), 'incomplete');
    assert.equal(lastSet(sets, key.raw), '0');

    await typeInto(first.frame, 2, 'Red');
    await typeInto(first.frame, 3, 'Bleu');
    sets = await setsOf(first.page);
    assert.equal(lastSet(sets, 'cmi.interactions.2.id'), 'q2_a1');
    assert.equal(lastSet(sets, 'cmi.interactions.2.result'), key.wrong);
    assert.equal(lastSet(sets, key.raw), '50');
    assert.equal(lastSet(sets, key.status), 'incomplete');

    await typeInto(first.frame, 4, 'Green');
    sets = await setsOf(first.page);
    assert.equal(lastSet(sets, 'cmi.interactions.3.id'), 'q2_a2');
    assert.equal(lastSet(sets, key.raw), '50');
    if (v12) {
      assert.equal(lastSet(sets, key.status), 'passed');
      assert.equal(lastSet(sets, 'cmi.core.score.max'), '100');
    } else {
      assert.equal(lastSet(sets, key.status), 'completed');
      assert.equal(lastSet(sets, 'cmi.success_status'), 'passed');
      assert.equal(lastSet(sets, 'cmi.score.scaled'), '0.5');
    }
    // What the runtime itself holds, as the platform's gradebook reads it.
    const held = await first.page.evaluate(([name, keys]) => {
      const api = window[name];
      const get = (k) => (api.LMSGetValue ? api.LMSGetValue(k) : api.GetValue(k));
      return Object.fromEntries(keys.map((k) => [k, get(k)]));
    }, [Runtimes[version].name, [key.status, key.raw, 'cmi.interactions._count', 'cmi.suspend_data']]);
    assert.deepEqual(held, {
      [key.status]: v12 ? 'passed' : 'completed',
      [key.raw]: '50',
      'cmi.interactions._count': '4',
      'cmi.suspend_data': lastSet(sets, 'cmi.suspend_data'),
    });
    const suspendData = lastSet(sets, 'cmi.suspend_data');
    assert.match(suspendData, /^mirvo1:/);
    assert.ok(suspendData.length <= 4096);

    // Leaving the page ends the session with its time.
    await first.frame.locator('body').evaluate(() => window.dispatchEvent(new Event('pagehide')));
    sets = await setsOf(first.page);
    assert.ok(sets.some(([e]) => e === (v12 ? 'LMSFinish' : 'Terminate')), 'never finished');
    assert.match(lastSet(sets, key.session), v12 ? /^\d{4}:\d\d:\d\d$/ : /^PT\d+H\d+M\d+S$/);
    assert.deepEqual(first.errors, []);
    await first.context.close();

    // Another computer: nothing in its browser, the platform's copy only.
    const second = await launch(files, parentPage(version, { suspend_data: suspendData }));
    const values = await second.frame.locator('input[data-box]').evaluateAll((boxes) => boxes.map((b) => b.value));
    assert.deepEqual(values, ['Rouge', 'Red', 'Bleu', 'Green']);
    assert.equal((await second.frame.locator('#score').textContent()).trim(), '1 / 2');
    await second.context.close();
  });

  test(`SCORM ${version}: against a mastery of 100 the same answers fail; without one the quiz is completed`, async () => {
    for (const [mastery, status] of [[100, 'failed'], [undefined, v12 ? 'completed' : 'unknown']]) {
      const run = await launch(packageOf(version, mastery), parentPage(version));
      for (const [box, text] of [[1, 'Rouge'], [2, 'Red'], [3, 'Bleu'], [4, 'Green']]) await typeInto(run.frame, box, text);
      const sets = await setsOf(run.page);
      assert.equal(lastSet(sets, v12 ? key.status : 'cmi.success_status'), status, `mastery ${mastery}`);
      await run.context.close();
    }
  });
}

// Each choice box as the runtime records it, in that version's syntax:
// [box, choices to tick, type, response, correct response, result].
const CHOICE_ROWS = {
  '1.2': [
    [1, ['La Loire'], 'choice', 'b', 'c', 'wrong'],
    [2, ['Le Rhône', "L'Èbre"], 'choice', 'a,c', 'a,c,d', 'wrong'],
    [3, ['VRAI'], 'true-false', 't', 't', 'correct'],
    [4, ['Non'], 'choice', 'b', 'a', 'wrong'],
    [5, ['Le Rhône'], 'choice', 'c', 'b', 'correct'],
  ],
  '2004': [
    [1, ['La Loire'], 'choice', 'b', 'c', 'incorrect'],
    [2, ['Le Rhône', "L'Èbre"], 'choice', 'a[,]c', 'a[,]c[,]d', 'incorrect'],
    [3, ['VRAI'], 'true-false', 'true', 'true', 'correct'],
    [4, ['Non'], 'choice', 'b', 'a', 'incorrect'],
    [5, ['Le Rhône'], 'choice', 'c', 'b', 'correct'],
  ],
};
// 1.2's own syntax, which its runtime leaves unchecked: one character a
// choice, commas between; t or f.
const Syntax12 = { choice: /^[0-9a-z](,[0-9a-z])*$/, 'true-false': /^[01tf]$/ };

for (const version of ['1.2', '2004']) {
  test(`SCORM ${version}: choice and true-false interactions with their correct responses`, async () => {
    const run = await launch(packageOf(version, undefined, 'choices.toml'), parentPage(version));
    for (const [box, chosen] of CHOICE_ROWS[version]) {
      for (const text of chosen) await run.frame.locator(`fieldset[data-box="${box}"] input[value="${text}"]`).check();
      await run.frame.locator(`fieldset[data-box="${box}"] [data-action="judge"]`).click();
    }
    const sets = await setsOf(run.page);
    const response = version === '1.2' ? 'student_response' : 'learner_response';
    const recorded = CHOICE_ROWS[version].map((_, n) => ['id', 'type', response, 'correct_responses.0.pattern', 'result']
      .map((field) => lastSet(sets, `cmi.interactions.${n}.${field}`)));
    assert.deepEqual(recorded, CHOICE_ROWS[version].map(([box, , type, said, correct, result]) =>
      [`q${box}_a1`, type, said, correct, result]));
    // The accepted choice is a second correct response; the others have one.
    assert.equal(lastSet(sets, 'cmi.interactions.4.correct_responses.1.pattern'), 'c');
    assert.equal(lastSet(sets, 'cmi.interactions.0.correct_responses.1.pattern'), undefined);
    if (version === '1.2') {
      for (const [, , type, said, correct] of CHOICE_ROWS[version]) {
        assert.match(said, Syntax12[type]);
        assert.match(correct, Syntax12[type]);
      }
    }
    // What the runtime holds: it took every value (2004 checks each type's
    // syntax; 1.2's interactions are write-only but for their count).
    const held = await run.page.evaluate(([name, count]) => {
      const api = window[name];
      const get = (k) => (api.LMSGetValue ? api.LMSGetValue(k) : api.GetValue(k));
      const fields = api.LMSGetValue ? [] : ['type', 'learner_response', 'correct_responses.0.pattern', 'result'];
      const second = api.LMSGetValue ? 'c' : get('cmi.interactions.4.correct_responses.1.pattern');
      return { count: get('cmi.interactions._count'), second,
        error: String(api.LMSGetLastError ? api.LMSGetLastError() : api.GetLastError()),
        values: Array.from({ length: count }, (_, n) => fields.map((f) => get(`cmi.interactions.${n}.${f}`))) };
    }, [Runtimes[version].name, CHOICE_ROWS[version].length]);
    assert.equal(held.count, String(CHOICE_ROWS[version].length));
    assert.equal(held.second, 'c');
    assert.equal(held.error, '0');
    assert.deepEqual(held.values, CHOICE_ROWS[version].map(([, , type, said, correct, result]) =>
      (version === '1.2' ? [] : [type, said, correct, result])));
    assert.deepEqual(run.errors, []);
    await run.context.close();
  });
}

test('without a runtime the packaged page plays as the plain export', async () => {
  const files = packageOf('1.2', 50);
  const run = await launch(files, '<!doctype html><iframe id="sco" src="/package/index.html"></iframe>');
  await typeInto(run.frame, 1, 'Rouge');
  await typeInto(run.frame, 2, 'Red');
  assert.equal(await run.frame.locator('[data-verdict="2"]').textContent(), 'BRAVO');
  assert.equal((await run.frame.locator('#score').textContent()).trim(), '1 / 2');
  assert.deepEqual(run.errors, []);
  await run.context.close();
});
