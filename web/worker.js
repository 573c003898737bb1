// The search, away from the page: every report line goes to the page as it is
// written, every better numbering with its Score line, and the numbered roster
// at the end. The page stops a search by ending this worker, so that what it
// keeps is the last numbering posted.
'use strict';

onmessage = async (event) => {
  const { schedule, roster, keep, levels, seconds } = event.data;
  let engine = null;
  let module = null;
  const post = (message) => postMessage({ ...message, memory: module.HEAP8.length });
  const reportLine = (line) => {
    if (line.startsWith('Score '))
      post({ kind: 'better', line, numbering: engine.latest() });
    else
      post({ kind: 'line', line });
  };
  module = await createEngine({ printErr: reportLine, print: reportLine });
  engine = pageEngine(module);
  const read = engine.read(schedule, roster, keep, levels);
  if (!read.ok) {
    post({ kind: 'end', answer: read });
    return;
  }
  post({ kind: 'end', answer: engine.number(seconds) });
};
