#!/usr/bin/python3
"""A real mDNS responder for the discovery tests: announces one player of
"_vsnctrl._tcp" with its TXT record on one address, until stdin closes."""
import argparse
import socket
import sys

from zeroconf import IPVersion, ServiceInfo, Zeroconf

parser = argparse.ArgumentParser()
parser.add_argument("--name", required=True)
parser.add_argument("--address", required=True)
parser.add_argument("--port", type=int, default=5000)
parser.add_argument("--model", required=True)
parser.add_argument("--sn", required=True)
parser.add_argument("--common-ip", required=True)
args = parser.parse_args()

zc = Zeroconf(interfaces=[args.address], ip_version=IPVersion.V4Only)
info = ServiceInfo(
    "_vsnctrl._tcp.local.",
    f"{args.name}._vsnctrl._tcp.local.",
    addresses=[socket.inet_aton(args.address)],
    port=args.port,
    properties={"device_model": args.model, "sn": args.sn, "commonIp": args.common_ip},
    server="vsn-test-player.local.",
)
zc.register_service(info)
print("ready", flush=True)
sys.stdin.read()
zc.unregister_service(info)
zc.close()
