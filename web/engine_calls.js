// The engine's functions with JavaScript strings: texts go in as UTF-8 into the
// session's boxes in the module's memory, answers come back from the session record.
'use strict';

// No numbering kept: pairopt without --keep.
const noKeep = { name: '', text: '', moves: '0' };

function pageEngine(Module) {
  const session = Module._page_open();

  // Each text goes straight into the session's box k, which the call takes over.
  function putTexts(texts) {
    texts.forEach((text, k) => {
      const size = Module.lengthBytesUTF8(text);
      const room = Module._page_box(session, k, size);
      if (room === 0)
        throw new RangeError('no room for a text of ' + size + ' bytes');
      Module.stringToUTF8(text, room, size + 1);
    });
  }

  // A failure on the script's side, in words: a text too long for the browser's
  // strings or the module's memory exhausted, or the module itself broken, after
  // which only a new page has an engine.
  function scriptFailure(e) {
    const what = e instanceof Error ? e.message : String(e);
    const error = e instanceof RangeError ? 'out of memory (' + what + ')'
                                          : 'the page\'s engine failed (' + what + '): reload the page';
    return { ok: false, error, kind: 'Error', message: 'Error: ' + error, box: '', line: 0 };
  }

  // Calls page_NAME with the session, the texts and any numbers after them;
  // returns the answer: { ok, text } or { ok: false, error, kind, message, box,
  // line }, message being the whole line that the command line would write.
  function step(name, texts, numbers = []) {
    try {
      putTexts(texts);
      const ok = Module['_page_' + name](session, ...numbers);
      if (ok) {
        return { ok: true, text: Module.UTF8ToString(Module._page_text(session)),
                 levels: Module.UTF8ToString(Module._page_levels(session)) };
      }
      const error = Module.UTF8ToString(Module._page_error(session));
      const kind = Module.UTF8ToString(Module._page_error_kind(session));
      return {
        ok: false, error, kind, message: kind + ': ' + error,
        box: Module.UTF8ToString(Module._page_error_box(session)),
        line: Module._page_error_line(session),
      };
    } catch (e) {
      return scriptFailure(e);
    }
  }

  return {
    roundRobin: (pairs) => step('round_robin', [pairs]),
    twoGroups: (size) => step('two_groups', [size]),
    expandBase: (base) => step('expand_base', [base]),
    // keep: the numbering kept, { name, text, moves }; a name of '' keeps nothing.
    // levels: the levels chosen, comma-separated as --separate takes them; '' for
    // country alone. The answer's levels are those the roster offers, a line each.
    read: (schedule, roster, keep = noKeep, levels = '') =>
      step('read', [schedule, roster, keep.name, keep.text, keep.moves, levels]),
    check: (schedule, roster, keep = noKeep, levels = '') =>
      step('check', [schedule, roster, keep.name, keep.text, keep.moves, levels]),
    number: (seconds) => step('number', [], [seconds]),
    latest: () => Module.UTF8ToString(Module._page_latest(session)),
    explain: (schedule, numbered) => step('explain', [schedule, numbered]),
    explainLevels: (schedule, numbered, levels) =>
      step('explain_levels', [schedule, numbered, levels]),
    sheets: (schedule, numbered) => step('sheets', [schedule, numbered]),
  };
}
