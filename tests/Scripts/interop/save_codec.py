#!/usr/bin/env python3
"""An independent save codec: Base64 and JSON from Python's standard library.

  save_codec.py reencode IN OUT   decode the save string in IN and write Python's own encoding of it to OUT
  save_codec.py encode JSON OUT   write the save string of the JSON document in file JSON to OUT
"""
import base64
import collections
import json
import sys


def decode(save_string):
    text = base64.b64decode(save_string, validate=True).decode("utf-8")
    return json.loads(text, object_pairs_hook=collections.OrderedDict)


def encode(document):
    text = json.dumps(document, ensure_ascii=True, separators=(",", ":"))
    return base64.b64encode(text.encode("utf-8")).decode("ascii")


def main():
    mode, source, target = sys.argv[1:4]
    with open(source, encoding="utf-8") as f:
        data = f.read()
    if mode == "reencode":
        document = decode(data)
        if not isinstance(document, dict):
            sys.exit("not a save document")
        result = encode(document)
    elif mode == "encode":
        result = encode(json.loads(data, object_pairs_hook=collections.OrderedDict))
    else:
        sys.exit("unknown mode " + mode)
    with open(target, "w", encoding="ascii") as f:
        f.write(result)


if __name__ == "__main__":
    main()
