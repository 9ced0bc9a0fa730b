"""A small WebDriver BiDi client over python3-websockets: send a command and wait for its result;
events (a method and its parameters) are kept in a list, for the caller to read.

Debian's python3-websockets has only the asyncio client, so the connection lives on an event
loop in a thread of its own, and command() is an ordinary call that waits for the answer."""
import asyncio
import itertools
import json
import threading

import websockets


class BiDiError(Exception):
    """The browser answered a command with an error."""


class Connection:
    def __init__(self, url, patience):
        """Connects to the BiDi server at `url` (ws://HOST:PORT/session); each command waits at
        most `patience` seconds for its answer."""
        self.patience = patience
        self.events = []  # (method, params) in the order they came
        self.waiting = {}  # command id: future of its answer
        self.ids = itertools.count(1)
        self.loop = asyncio.new_event_loop()
        self.thread = threading.Thread(target=self.loop.run_forever, daemon=True)
        self.thread.start()
        self.socket = self.call_on_loop(self.connect(url))
        self.reader = asyncio.run_coroutine_threadsafe(self.read(), self.loop)

    @staticmethod
    async def connect(url):
        return await websockets.connect(url, max_size=None, ping_interval=None)

    def call_on_loop(self, coroutine):
        return asyncio.run_coroutine_threadsafe(coroutine, self.loop).result(self.patience)

    async def read(self):
        try:
            async for text in self.socket:
                message = json.loads(text)
                if "id" in message and message["id"] in self.waiting:
                    self.waiting.pop(message["id"]).set_result(message)
                elif message.get("type") == "event":
                    self.events.append((message["method"], message["params"]))
        finally:  # the browser went away: no answer will come
            for answer in self.waiting.values():
                answer.set_exception(BiDiError("the connection closed"))
            self.waiting.clear()

    async def send(self, method, params):
        command = next(self.ids)
        answer = self.loop.create_future()
        self.waiting[command] = answer
        await self.socket.send(json.dumps({"id": command, "method": method, "params": params}))
        return await answer

    def command(self, method, params=None):
        """The result of the command, or BiDiError with the browser's error and message."""
        message = self.call_on_loop(self.send(method, params or {}))
        if message.get("type") == "error":
            raise BiDiError("%s: %s: %s" % (method, message["error"], message.get("message", "")))
        return message["result"]

    def close(self):
        try:
            self.call_on_loop(self.socket.close())
        finally:
            self.loop.call_soon_threadsafe(self.loop.stop)
            self.thread.join()
            self.loop.close()


def serialize(value):
    """A Python value as a BiDi local value (a script's argument); a dict with "sharedId" is a
    reference to a node the browser gave before."""
    if value is None:
        return {"type": "null"}
    if isinstance(value, bool):
        return {"type": "boolean", "value": value}
    if isinstance(value, (int, float)):
        return {"type": "number", "value": value}
    if isinstance(value, str):
        return {"type": "string", "value": value}
    if isinstance(value, (list, tuple)):
        return {"type": "array", "value": [serialize(v) for v in value]}
    if isinstance(value, dict) and "sharedId" in value:
        return {"sharedId": value["sharedId"]}
    if isinstance(value, dict):
        return {"type": "object", "value": [[k, serialize(v)] for k, v in value.items()]}
    raise TypeError("no BiDi value for %r" % (value,))


def deserialize(remote):
    """A BiDi remote value as a Python value: lists, dicts, numbers, strings, None; a node as
    {"sharedId": ...} to give back as an argument."""
    kind = remote["type"]
    if kind in ("undefined", "null"):
        return None
    if kind in ("string", "boolean"):
        return remote["value"]
    if kind == "number":
        value = remote["value"]
        if isinstance(value, str):  # NaN, -0, Infinity
            return float(value.replace("Infinity", "inf"))
        return value
    if kind in ("array", "set"):
        return [deserialize(v) for v in remote.get("value", [])]
    if kind in ("object", "map"):
        return {(k if isinstance(k, str) else deserialize(k)): deserialize(v) for k, v in remote.get("value", [])}
    if kind == "node":
        return {"sharedId": remote["sharedId"]}
    return remote  # another kind (a function, a promise...): as the browser described it
