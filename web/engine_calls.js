// The engine's functions with JavaScript strings: texts go in as UTF-8 into the
// session's boxes in the module's memory, answers come back from the session record.
'use strict';

function pageEngine(Module) {
  const session = Module._page_open();

  // Each text goes straight into the session's box k, which the call takes over.
  function putTexts(texts) {
    texts.forEach((text, k) => {
      const size = Module.lengthBytesUTF8(text);
      Module.stringToUTF8(text, Module._page_box(session, k, size), size + 1);
    });
  }

  // Calls page_NAME with the session, the texts and any numbers after them;
  // returns the answer: { ok, text } or { ok: false, error, box, line }.
  function step(name, texts, numbers = []) {
    putTexts(texts);
    const ok = Module['_page_' + name](session, ...numbers);
    if (ok)
      return { ok: true, text: Module.UTF8ToString(Module._page_text(session)) };
    return {
      ok: false,
      error: Module.UTF8ToString(Module._page_error(session)),
      box: Module.UTF8ToString(Module._page_error_box(session)),
      line: Module._page_error_line(session),
    };
  }

  return {
    roundRobin: (pairs) => step('round_robin', [pairs]),
    twoGroups: (size) => step('two_groups', [size]),
    expandBase: (base) => step('expand_base', [base]),
    read: (schedule, roster) => step('read', [schedule, roster]),
    check: (schedule, roster) => step('check', [schedule, roster]),
    number: (seconds) => step('number', [], [seconds]),
    latest: () => Module.UTF8ToString(Module._page_latest(session)),
    explain: (schedule, numbered) => step('explain', [schedule, numbered]),
    sheets: (schedule, numbered) => step('sheets', [schedule, numbered]),
  };
}
