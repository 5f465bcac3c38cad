// Accounts and sessions: sign-up, password and refresh-token grants, bearer verification.
// Access tokens are signed JWTs and refresh tokens random values; the database keeps only their
// SHA-256 hashes. A refresh token is spent when used (rotation).
import crypto from 'node:crypto';
import bcrypt from 'bcryptjs';
import { SignJWT, jwtVerify } from 'jose';
import { HttpError } from './http.js';

const EMAIL = /^[^@\s]+@[^@\s]+$/;

export function tokenHash(token) {
  return crypto.createHash('sha256').update(token, 'utf8').digest();
}

const invalidGrant = (description, code) => new HttpError(400, description, code,
  { error: 'invalid_grant', error_description: description });

export class Auth {
  constructor(config, db) {
    this.config = config;
    this.db = db;
    this.secret = new TextEncoder().encode(config.jwtSecret);
    this.dummyHash = bcrypt.hashSync(crypto.randomBytes(12).toString('hex'), config.bcryptCost);
  }

  async issue(client, account, email, family) {
    const now = Math.floor(Date.now() / 1000);
    const ttl = this.config.accessTtlSeconds;
    const access = await new SignJWT({ email, role: 'authenticated', session_id: family })
      .setProtectedHeader({ alg: 'HS256', typ: 'JWT' })
      .setSubject(account).setAudience('authenticated').setIssuedAt(now).setExpirationTime(now + ttl)
      .setJti(crypto.randomUUID())
      .sign(this.secret);
    const refresh = crypto.randomBytes(32).toString('base64url');
    await client.query('SELECT halvo.auth_issue($1, $2, $3, $4, $5, $6)',
      [account, family, tokenHash(access), ttl, tokenHash(refresh), this.config.refreshTtlSeconds]);
    const user = (await client.query('SELECT halvo.auth_user($1) AS u', [account])).rows[0].u;
    return { access, refresh, ttl, expiresAt: now + ttl, user };
  }

  static sessionJson(s) {
    return `{"access_token":${JSON.stringify(s.access)},"token_type":"bearer","expires_in":${s.ttl},`
      + `"expires_at":${s.expiresAt},"refresh_token":${JSON.stringify(s.refresh)},"user":${s.user}}`;
  }

  static credentials(body) {
    if (!body || typeof body !== 'object' || typeof body.email !== 'string' || typeof body.password !== 'string') {
      throw new HttpError(400, 'An e-mail address and a password are required.', 'validation_failed');
    }
    return { email: body.email.trim().toLowerCase(), password: body.password };
  }

  async signup(body) {
    const { email, password } = Auth.credentials(body);
    if (!EMAIL.test(email) || email.length > 320) {
      throw new HttpError(400, 'A valid e-mail address is required.', 'validation_failed');
    }
    if (password.length < 6 || Buffer.byteLength(password, 'utf8') > 72) {
      throw new HttpError(422, 'The password must have at least 6 characters and at most 72 bytes.', 'weak_password');
    }
    const hash = await bcrypt.hash(password, this.config.bcryptCost);
    return this.db.service(async (client) => {
      let account;
      try {
        account = (await client.query('SELECT halvo.auth_signup($1, $2, $3) AS id',
          [email, hash, this.config.autoConfirm])).rows[0].id;
      } catch (err) {
        if (err.code === '23505') throw new HttpError(422, 'User already registered', 'user_already_exists');
        if (err.code === '42501') throw new HttpError(403, 'Sign-ups are not allowed for this address.', 'signup_disabled');
        throw err;
      }
      if (!this.config.autoConfirm) {
        return (await client.query('SELECT halvo.auth_user($1) AS u', [account])).rows[0].u;
      }
      return Auth.sessionJson(await this.issue(client, account, email, crypto.randomUUID()));
    });
  }

  async password(body) {
    const { email, password } = Auth.credentials(body);
    const found = await this.db.service(async (client) =>
      (await client.query('SELECT * FROM halvo.auth_lookup($1)', [email])).rows[0]);
    const ok = await bcrypt.compare(password, found ? found.pw_hash : this.dummyHash);
    if (!found || !ok) throw invalidGrant('Invalid login credentials', 'invalid_credentials');
    if (!found.confirmed) throw invalidGrant('Email not confirmed', 'email_not_confirmed');
    return this.db.service(async (client) =>
      Auth.sessionJson(await this.issue(client, found.account_id, email, crypto.randomUUID())));
  }

  async refresh(body) {
    if (!body || typeof body !== 'object' || typeof body.refresh_token !== 'string' || body.refresh_token === '') {
      throw invalidGrant('Invalid Refresh Token', 'refresh_token_not_found');
    }
    return this.db.service(async (client) => {
      const row = (await client.query('SELECT * FROM halvo.auth_rotate($1)', [tokenHash(body.refresh_token)])).rows[0];
      if (!row) return null;
      const email = (await client.query('SELECT halvo.auth_user($1) ->> \'email\' AS e', [row.account_id])).rows[0].e;
      return Auth.sessionJson(await this.issue(client, row.account_id, email, row.family));
    }).then((session) => {
      if (!session) throw invalidGrant('Invalid Refresh Token', 'refresh_token_not_found');
      return session;
    });
  }

  // The account id (lower-case text) of a live bearer token; 401 otherwise.
  async verify(token) {
    const refused = new HttpError(401, 'Invalid or expired token.', 'bad_jwt');
    if (!token) throw new HttpError(401, 'A bearer token is required.', 'no_authorization');
    try {
      await jwtVerify(token, this.secret, { algorithms: ['HS256'], audience: 'authenticated' });
    } catch {
      throw refused;
    }
    const row = await this.db.service(async (client) =>
      (await client.query('SELECT account_id FROM halvo.auth_account($1)', [tokenHash(token)])).rows[0]);
    if (!row) throw refused;
    return row.account_id;
  }

  async user(token) {
    const uid = await this.verify(token);
    return this.db.service(async (client) => (await client.query('SELECT halvo.auth_user($1) AS u', [uid])).rows[0].u);
  }

  async logout(token) {
    await this.verify(token);
    await this.db.service((client) => client.query('SELECT halvo.auth_logout($1)', [tokenHash(token)]));
  }
}
