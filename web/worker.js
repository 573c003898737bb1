// The search, away from the page: every report line goes to the page as it is
// written, every better numbering with its Score line, and the numbered roster
// at the end. The page stops a search by ending this worker, so that what it
// keeps is the last numbering posted.
'use strict';

onmessage = async (event) => {
  const { schedule, roster, seconds } = event.data;
  let engine = null;
  const reportLine = (line) => {
    if (line.startsWith('Score '))
      postMessage({ kind: 'better', line, numbering: engine.latest() });
    else
      postMessage({ kind: 'line', line });
  };
  engine = pageEngine(await createEngine({ printErr: reportLine, print: reportLine }));
  const read = engine.read(schedule, roster);
  if (!read.ok) {
    postMessage({ kind: 'end', answer: read });
    return;
  }
  postMessage({ kind: 'end', answer: engine.number(seconds) });
};
