"""SMTP (aiosmtpd, with STARTTLS and AUTH) and a small POP3 responder on
127.0.0.1 for the mail tests. Run with Debian's /usr/bin/python3.

Listeners, each on its own port:
  smtp        STARTTLS offered; AUTH only after it
  smtp_plain  no STARTTLS; AUTH taken in clear (a client that sends it is caught)
  smtps       SSL from the first byte
  pop3        STLS offered
  pop3_plain  no STLS
  pop3s       SSL from the first byte
  hangup      closes every connection at once

Everything observed goes into the --out folder:
  ports.json               {"smtp": port, ...}, written once all listen
  mailNNN.eml / .json      each accepted message and its envelope
  smtp-connections.log     one line per SMTP connection
  auth.log                 one line per SMTP AUTH attempt (never the password)
  pop3.log                 POP3 connections ("connect", "connect tls"), "stls",
                           and logins ("login leader ok tls", "login x refused clear")
The process ends when its standard input closes (the test process went away)
or after --lifetime seconds.
"""
import argparse
import asyncio
import itertools
import json
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def write_atomically(path, data):
    temporary = path + ".tmp"
    with open(temporary, "wb") as f:
        f.write(data)
    os.replace(temporary, path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--refuse", default="")
    parser.add_argument("--refuse-sender", default="")
    parser.add_argument("--lifetime", type=float, default=900)
    args = parser.parse_args()
    out = args.out
    counter = itertools.count(1)

    def log(name, line):
        with open(os.path.join(out, name), "a", encoding="utf-8") as f:
            f.write(line + "\n")

    class Handler:
        async def handle_MAIL(self, server, session, envelope, address, mail_options):
            if address.lower() == args.refuse_sender.lower():
                return "553 5.7.1 <%s>: Sender address rejected" % address
            envelope.mail_from = address
            envelope.mail_options.extend(mail_options)
            return "250 OK"

        async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
            if address.lower() == args.refuse.lower():
                return "550 5.1.1 <%s>: Recipient address rejected" % address
            envelope.rcpt_tos.append(address)
            return "250 OK"

        async def handle_DATA(self, server, session, envelope):
            base = os.path.join(out, "mail%03d" % next(counter))
            write_atomically(base + ".eml", envelope.original_content or envelope.content)
            login = session.login_data if getattr(session, "login_data", None) else b""
            meta = {
                "mail_from": envelope.mail_from,
                "rcpt_tos": envelope.rcpt_tos,
                "authenticated": bool(session.authenticated),
                "login": login.decode("utf-8", "replace") if isinstance(login, bytes) else str(login),
                "tls": session.ssl is not None or server.implicit_tls,
            }
            write_atomically(base + ".json", json.dumps(meta).encode("utf-8"))
            return "250 Message accepted for delivery"

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login == args.user.encode("utf-8")
              and auth_data.password == args.password.encode("utf-8"))
        login = auth_data.login.decode("utf-8", "replace") if isinstance(auth_data, LoginPassword) else "?"
        log("auth.log", "%s %s %s" % (mechanism, login, "ok" if ok else "refused"))
        return AuthResult(success=ok, handled=False, auth_data=auth_data if ok else None)

    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(args.cert, args.key)

    class RecordingSMTP(SMTP):
        implicit_tls = False

        def connection_made(self, transport):
            if self.transport is None:  # not the second call after STARTTLS
                log("smtp-connections.log", "connect")
            super().connection_made(transport)

    class ImplicitTlsSMTP(RecordingSMTP):
        implicit_tls = True

    def smtp_factory():
        return RecordingSMTP(Handler(), hostname="localhost", tls_context=context,
                             require_starttls=False, authenticator=authenticator,
                             auth_required=False, auth_require_tls=True)

    def smtp_plain_factory():
        return RecordingSMTP(Handler(), hostname="localhost", authenticator=authenticator,
                             auth_required=False, auth_require_tls=False)

    def smtps_factory():
        return ImplicitTlsSMTP(Handler(), hostname="localhost", authenticator=authenticator,
                               auth_required=False, auth_require_tls=False)

    def pop3_handler(offer_stls, implicit_tls):
        async def pop3(reader, writer):
            log("pop3.log", "connect tls" if implicit_tls else "connect")
            await pop3_session(reader, writer, offer_stls, implicit_tls)
        return pop3

    async def hangup(reader, writer):
        writer.close()

    async def pop3_session(reader, writer, offer_stls, tls):
        user = None
        logged_in = False

        def send(text):
            writer.write(text.encode("utf-8"))

        send("+OK test POP3 server ready\r\n")
        try:
            while True:
                raw = await reader.readline()
                if not raw:
                    break
                command, _, argument = raw.decode("utf-8", "replace").rstrip("\r\n").partition(" ")
                command = command.upper()
                if command == "CAPA":
                    send("+OK\r\nUSER\r\n" + ("STLS\r\n" if offer_stls and not tls else "") + ".\r\n")
                elif command == "STLS" and offer_stls and not tls:
                    log("pop3.log", "stls")
                    send("+OK begin TLS\r\n")
                    await writer.drain()
                    await writer.start_tls(context)
                    tls = True
                elif command == "USER":
                    user = argument
                    send("+OK\r\n")
                elif command == "PASS":
                    logged_in = user == args.user and argument == args.password
                    log("pop3.log", "login %s %s %s" % (user, "ok" if logged_in else "refused",
                                                        "tls" if tls else "clear"))
                    send("+OK logged in\r\n" if logged_in else "-ERR invalid user name or password\r\n")
                elif command == "QUIT":
                    send("+OK bye\r\n")
                    break
                elif not logged_in:
                    send("-ERR log in first\r\n")
                elif command in ("NOOP", "STAT"):
                    send("+OK 0 0\r\n" if command == "STAT" else "+OK\r\n")
                elif command == "LIST":
                    send("+OK 0 messages\r\n.\r\n")
                else:
                    send("-ERR unknown command\r\n")
                await writer.drain()
        finally:
            writer.close()

    async def run():
        loop = asyncio.get_running_loop()
        servers = {
            "smtp": await loop.create_server(smtp_factory, "127.0.0.1", 0),
            "smtp_plain": await loop.create_server(smtp_plain_factory, "127.0.0.1", 0),
            "smtps": await loop.create_server(smtps_factory, "127.0.0.1", 0, ssl=context),
            "pop3": await asyncio.start_server(pop3_handler(True, False), "127.0.0.1", 0),
            "pop3_plain": await asyncio.start_server(pop3_handler(False, False), "127.0.0.1", 0),
            "pop3s": await asyncio.start_server(pop3_handler(False, True), "127.0.0.1", 0, ssl=context),
            "hangup": await asyncio.start_server(hangup, "127.0.0.1", 0),
        }
        ports = {name: server.sockets[0].getsockname()[1] for name, server in servers.items()}
        write_atomically(os.path.join(out, "ports.json"), json.dumps(ports).encode("utf-8"))

        stdin_closed = loop.create_future()

        def on_stdin():
            if not sys.stdin.buffer.read1(4096) and not stdin_closed.done():
                stdin_closed.set_result(None)

        loop.add_reader(sys.stdin.fileno(), on_stdin)
        try:
            await asyncio.wait_for(stdin_closed, timeout=args.lifetime)
        except asyncio.TimeoutError:
            pass
        for server in servers.values():
            server.close()

    asyncio.run(run())


if __name__ == "__main__":
    main()
