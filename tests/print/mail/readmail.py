#!/usr/bin/env python3
"""Reads one e-mail message (as the SMTP server received it) from standard input with Python's
own mail parser and prints what a mail program would show, as JSON: the headers decoded (the date
in ISO form), the text, and every attachment's name, type and bytes (base64)."""
import base64
import email
import email.policy
import json
import sys

message = email.message_from_bytes(sys.stdin.buffer.read(), policy=email.policy.default)
body = message.get_body(preferencelist=("plain",))
date = message["Date"]
result = {
    "from": str(message["From"]),
    "date": date.datetime.isoformat() if date is not None and date.datetime else None,
    "messageId": str(message["Message-ID"]) if message["Message-ID"] else None,
    "to": str(message["To"]),
    "subject": str(message["Subject"]),
    "text": body.get_content() if body is not None else None,
    "attachments": [
        {
            "filename": part.get_filename(),
            "type": part.get_content_type(),
            "bytes": base64.b64encode(part.get_payload(decode=True)).decode("ascii"),
        }
        for part in message.iter_attachments()
    ],
}
json.dump(result, sys.stdout)
