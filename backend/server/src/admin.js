// Administration through the database owner's connection.
import bcrypt from 'bcryptjs';
import pg from 'pg';

async function withClient(connection, fn) {
  const c = new pg.Client(connection);
  await c.connect();
  try {
    return await fn(c);
  } finally {
    await c.end();
  }
}

// A username account (username@<synthetic domain>), confirmed; no self sign-up exists for these.
export async function createUsername(connection, username, password, cost = 10) {
  if (typeof password !== 'string' || password.length < 6 || Buffer.byteLength(password, 'utf8') > 72) {
    throw new Error('the password must have at least 6 characters and at most 72 bytes');
  }
  const hash = await bcrypt.hash(password, cost);
  return withClient(connection, async (c) => {
    const r = await c.query('SELECT halvo.admin_create_username($1, $2) AS id, halvo.login_domain() AS d', [username, hash]);
    return { id: r.rows[0].id, email: `${username.trim().toLowerCase()}@${r.rows[0].d}` };
  });
}

// On a hosted project: lets its auth service create one username account (the address returned),
// which is otherwise refused like a self sign-up.
export async function allowUsername(connection, username) {
  return withClient(connection, async (c) =>
    (await c.query('SELECT halvo.admin_allow_username($1) AS e', [username])).rows[0].e);
}

export async function confirmEmail(connection, email) {
  return withClient(connection, async (c) =>
    (await c.query('SELECT halvo.admin_confirm($1) AS ok', [email])).rows[0].ok);
}

export async function resetData(connection) {
  await withClient(connection, (c) => c.query('SELECT halvo.admin_reset()'));
}
