// A zero rest: a message to the page runs before any timer would (nested timers wait 4 ms at
// least).
const channel = new MessageChannel();
const waiting = [];
channel.port1.onmessage = () => {
  const run = waiting.shift();
  if (run) run();
};

export function soon(run) {
  waiting.push(run);
  channel.port2.postMessage(0);
}
