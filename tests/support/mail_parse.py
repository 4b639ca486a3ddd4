"""Reads one message (RFC 5322 bytes) on standard input and prints what a
mail reader would see, as JSON, using Python's own e-mail package.
Run with Debian's /usr/bin/python3."""
import base64
import email
import email.policy
import json
import sys


def addresses(header):
    if header is None:
        return []
    return [[a.display_name, a.addr_spec] for a in header.addresses]


# The body with "\n" line ends and without the line end that SMTP adds
# to the last line.
def body_text(part):
    if part is None:
        return ""
    text = part.get_content().replace("\r\n", "\n")
    return text[:-1] if text.endswith("\n") else text


def main():
    data = sys.stdin.buffer.read()
    message = email.message_from_bytes(data, policy=email.policy.default)
    defects = [type(d).__name__ for part in message.walk() for d in part.defects]
    for part in message.walk():
        for name, value in part.items():
            defects += ["%s: %s" % (name, type(d).__name__) for d in getattr(value, "defects", ())]

    body_part = message.get_body(preferencelist=("html", "plain"))
    attachments = []
    for part in message.iter_attachments():
        attachments.append({
            "filename": part.get_filename(),
            "type": part.get_content_type(),
            "data": base64.b64encode(part.get_payload(decode=True) or b"").decode("ascii"),
        })
    date = message["date"]
    lines = data.split(b"\r\n")
    result = {
        "subject": str(message["subject"]),
        "from": addresses(message["from"]),
        "to": addresses(message["to"]),
        "reply_to": addresses(message["reply-to"]),
        "date_valid": date is not None and date.datetime is not None,
        "message_id": str(message["message-id"] or ""),
        "mime_version": str(message["mime-version"] or ""),
        "body_type": body_part.get_content_type() if body_part else "",
        "body_charset": body_part.get_content_charset() if body_part else "",
        "body": body_text(body_part),
        "attachments": attachments,
        "defects": defects,
        "longest_line": max(len(line) for line in lines),
        "bare_line_ends": b"\r" in data.replace(b"\r\n", b"") or b"\n" in data.replace(b"\r\n", b""),
        "eight_bit": any(b > 127 for b in data),
    }
    json.dump(result, sys.stdout)


if __name__ == "__main__":
    main()
