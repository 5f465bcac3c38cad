// The second client of the live sync verification (`ZurireHalvo --verify-live-sync`): one more
// device of the signed-in account, written the way a third-party client would be, with
// supabase-js. It reads {"config","projectID","root","session"} as JSON on stdin, reads the
// account's operation log, checks the project's private image, sets the project's director
// (one operation whose parents are the field's current heads, so no conflict arises), pushes it,
// and prints one line containing "PASS: Node live". Any failure: a line on stderr and status 1.
//
// The session is used as given and never renewed: the program renewed it for every device of
// the run, and a renewal here would spend the refresh token the others hold.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { createClient } from '@supabase/supabase-js';
import WebSocket from 'ws';

const DIRECTOR = 'Node / Windows main-process verification';
const PAGE = 500;
const UUID_RE = /^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$/;
// The library root record's id: the first 16 bytes of SHA-256("ZurireHalvo.Library").
const LIBRARY_ROOT = crypto.createHash('sha256').update('ZurireHalvo.Library').digest('hex').slice(0, 32)
  .replace(/^(.{8})(.{4})(.{4})(.{4})(.{12})$/, '$1-$2-$3-$4-$5').toUpperCase();

async function readInput() {
  const chunks = [];
  for await (const chunk of process.stdin) chunks.push(chunk);
  const input = JSON.parse(Buffer.concat(chunks).toString('utf8'));
  const { config, projectID, root, session } = input ?? {};
  if (typeof config?.serviceURL !== 'string' || typeof config?.publishableKey !== 'string') throw new Error('input: no configuration');
  if (typeof projectID !== 'string' || !UUID_RE.test(projectID)) throw new Error('input: no project id');
  if (typeof root !== 'string' || !path.isAbsolute(root)) throw new Error('input: no root folder');
  if (typeof session?.access_token !== 'string' || typeof session?.user?.id !== 'string') throw new Error('input: no session');
  return { config, projectID, root, session };
}

function check(result, what) {
  if (result.error) throw new Error(`${what}: ${result.error.message ?? result.error}`);
  return result.data;
}

async function pullAll(sb) {
  const texts = [];
  for (let cursor = 0; ;) {
    const page = check(await sb.rpc('halvo_sync_pull_review', { after_seq: cursor, page_size: PAGE }), 'pull');
    texts.push(...page.payloads);
    if (page.payloads.length < PAGE) return texts;
    cursor = page.cursor;
  }
}

// The operations of one record path no other operation on it supersedes.
function heads(ops) {
  const superseded = new Set(ops.flatMap((o) => o.parents.map((p) => p.toUpperCase())));
  return ops.map((o) => o.id.toUpperCase()).filter((id) => !superseded.has(id)).sort();
}

// The account's own copy of an image, else the copy of another uploader it may read.
async function checkImage(config, session, sb, key, root) {
  const fetchObject = (objectPath) => fetch(`${config.serviceURL}/storage/v1/object/authenticated/halvo-sync/${objectPath}`, {
    headers: { apikey: config.publishableKey, Authorization: `Bearer ${session.access_token}` },
  });
  let res = await fetchObject(`${session.user.id.toLowerCase()}/${key}`);
  if (res.status === 400 || res.status === 404) {
    const located = check(await sb.rpc('halvo_sync_image_path', { image_key: key }), 'image path');
    if (typeof located?.path !== 'string') throw new Error('image: not stored');
    res = await fetchObject(located.path);
  }
  if (res.status !== 200) throw new Error(`image: ${res.status}`);
  const bytes = Buffer.from(await res.arrayBuffer());
  if (crypto.createHash('sha256').update(bytes).digest('hex') !== key) throw new Error('image: checksum differs');
  fs.mkdirSync(path.join(root, 'Media'), { recursive: true, mode: 0o700 });
  fs.writeFileSync(path.join(root, 'Media', key), bytes);
}

async function main() {
  const { config, projectID, root, session } = await readInput();
  const project = projectID.toUpperCase();
  const sb = createClient(config.serviceURL, config.publishableKey, {
    accessToken: async () => session.access_token,
    realtime: { transport: WebSocket },
  });

  const ops = (await pullAll(sb)).map((t) => JSON.parse(t));
  const mine = ops.filter((o) => o.projectID.toUpperCase() === project);
  if (!mine.some((o) => o.kind === 'project' && o.recordID.toUpperCase() === project)) throw new Error('project not in the log');
  const imageKeys = [...new Set(mine.filter((o) => o.path === '/imageKey' && typeof o.value === 'string').map((o) => o.value))];
  for (const key of imageKeys) await checkImage(config, session, sb, key, root);

  const director = mine.filter((o) => o.kind === 'project' && o.recordID.toUpperCase() === project && o.path === '/director');
  // Keys in ascending order: the canonical text of the operation format.
  const op = {
    deviceID: crypto.randomUUID().toUpperCase(),
    id: crypto.randomUUID().toUpperCase(),
    kind: 'project',
    parentID: LIBRARY_ROOT,
    parents: heads(director),
    path: '/director',
    projectID: project,
    recordID: project,
    value: DIRECTOR,
    version: 1,
  };
  const pushed = check(await sb.rpc('halvo_sync_push', { payloads: [JSON.stringify(op)] }), 'push');
  if (pushed?.acknowledged?.length !== 1 || pushed.acknowledged[0].toUpperCase() !== op.id) throw new Error('push: not acknowledged');
  process.stdout.write(`PASS: Node live director set on ${project} after reading ${ops.length} operations; `
    + `${imageKeys.length} private image checksum(s) verified\n`);
}

main().then(() => process.exit(0), (err) => {
  process.stderr.write(`second client: ${err?.message ?? err}\n`);
  process.exit(1);
});
