#!/usr/bin/env python3
"""Plays a scenario headless and compares its log with the golden one beside it.

  run_scenario.py UNDERSEA SCENARIO      compare SCENARIO's output with SCENARIO minus .scenario plus .log
A SCENARIO minus .scenario plus .save.json beside it is imported first as the stored save document
(undersea --import-save), so a session can start from a known state.
A SCENARIO minus .scenario plus .rerun beside it is played next, in a second run on the same data folder, and
compared with its own golden .rerun.log: the game's next start from what the first run stored. Further starts
follow as .rerun2, .rerun3, ... (each with its own golden), played in order until the first one missing.
A header line "# cloud: shared" gives every run one games-service folder of its own (the local cloud), and
a SCENARIO minus .scenario plus .second beside it is played between the first run and the rerun on a second,
fresh data folder: another machine of the same player. Its golden is .second.log.
The desktop's ad network plays interstitials every three minutes and offers on the display; a scenario gets
it only with a header line "# ads: desktop" (every other runs with UNDERSEA_ADS_SERVICE=dummy, the neutral
fallback that never has an ad), so that long sessions are not interrupted where they do not expect it; with
"# ads: rewarded" the network fills rewarded videos only, so that no interstitial comes.
A header line "# remote-config: FILE" serves FILE (beside the scenario) as the remote configuration from a
loopback HTTP server for every run, with the network's answers waited for at each update
(UNDERSEA_NETWORK_ANSWERS=wait), so that the configuration lands on the same frame every run.
With UNDERSEA_UPDATE_GOLDEN=1 the golden logs are written instead. The "Time: " line holds the wall clock and
is left out of both. A first line "# exit: N" makes N the expected exit code (default 0).

Only the goldens of scenarios about the start-up (a line "# golden: whole" among the comments at the top:
boot.scenario and application_lifecycle.scenario) hold the start-up; every other golden begins after it, so
that a system that adds a line to the start-up does not change them all. The start-up ends with the loading screen's last step, the
first "Loading progress: 100%" after the "Time: " line that the start-up writes; a log without that line (a
run that stopped before the start-up) is compared whole. What a scenario needs of its start-up (the save it
loaded) it states with `expect` lines.
"""
import contextlib
import http.server
import os
import re
import subprocess
import sys
import tempfile
import threading


def after_startup(lines):
    """The lines after the start-up, or all of them when the start-up did not finish."""
    time = next((i for i, line in enumerate(lines) if "] INFO Time: " in line), None)
    if time is None:
        return lines
    end = next((i for i in range(time + 1, len(lines)) if lines[i].endswith("] INFO Loading progress: 100%")),
               None)
    return lines if end is None else lines[end + 1:]


def play(undersea, script, data_dir, expected_exit, whole, env=None):
    run = subprocess.run([undersea, "--headless", "--script", script, "--data-dir", data_dir],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=600, env=env)
    text = run.stdout.decode("utf-8", "replace")
    text = text.replace(os.path.dirname(os.path.abspath(script)) + os.sep, "")
    lines = text.splitlines()
    if not whole:
        lines = after_startup(lines)
    lines = [line for line in lines if "] INFO Time: " not in line]
    actual = "\n".join(lines) + "\n"
    if run.returncode != expected_exit:
        print(actual)
        sys.exit("%s: exit code %d, expected %d" % (script, run.returncode, expected_exit))
    return actual


@contextlib.contextmanager
def serve(body):
    """A loopback HTTP server that answers every GET with body as JSON; yields its base address."""
    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield "http://127.0.0.1:%d/config" % server.server_address[1]
    finally:
        server.shutdown()
        server.server_close()


def compare(actual, golden):
    if os.environ.get("UNDERSEA_UPDATE_GOLDEN"):
        with open(golden, "w", encoding="utf-8") as f:
            f.write(actual)
        return True
    with open(golden, encoding="utf-8") as f:
        expected = f.read()
    if actual == expected:
        return True
    import difflib
    sys.stdout.writelines(difflib.unified_diff(expected.splitlines(True), actual.splitlines(True),
                                               golden, "actual"))
    return False


def main():
    undersea, scenario = sys.argv[1], sys.argv[2]
    golden = re.sub(r"\.scenario$", ".log", scenario)
    with open(scenario, encoding="utf-8") as f:
        first = f.readline()
        header = [first]
        for line in f:
            if not line.startswith("#"):
                break
            header.append(line)
    whole = any(re.match(r"#\s*golden:\s*whole\s*$", line) for line in header)
    match = re.match(r"#\s*exit:\s*(\d+)", first)
    expected_exit = int(match.group(1)) if match else 0
    save = re.sub(r"\.scenario$", ".save.json", scenario)
    rerun = re.sub(r"\.scenario$", ".rerun", scenario)
    second = re.sub(r"\.scenario$", ".second", scenario)
    shared_cloud = any(re.match(r"#\s*cloud:\s*shared\s*$", line) for line in header)
    config = next((m.group(1) for m in (re.match(r"#\s*remote-config:\s*(\S+)\s*$", line) for line in header)
                   if m), None)
    config_body = None
    if config is not None:
        with open(os.path.join(os.path.dirname(os.path.abspath(scenario)), config), "rb") as f:
            config_body = f.read()
    with contextlib.ExitStack() as stack, \
            tempfile.TemporaryDirectory(prefix="undersea_scenario_") as data_dir, \
            tempfile.TemporaryDirectory(prefix="undersea_scenario_second_") as second_dir, \
            tempfile.TemporaryDirectory(prefix="undersea_scenario_cloud_") as cloud_dir:
        env = dict(os.environ)
        # A scenario never starts a browser; the log says what would have opened.
        env["UNDERSEA_URL_LAUNCHER"] = "none"
        ads = next((m.group(1) for m in (re.match(r"#\s*ads:\s*(desktop|rewarded)\s*$", line) for line in header)
                    if m), None)
        if ads is None:
            env["UNDERSEA_ADS_SERVICE"] = "dummy"
        elif ads == "rewarded":
            env["UNDERSEA_ADS_FORMATS"] = "rewarded"
        if shared_cloud:
            env["UNDERSEA_GAMES_SERVICE_DIR"] = cloud_dir
        if config_body is not None:
            env["UNDERSEA_REMOTE_CONFIG_URL"] = stack.enter_context(serve(config_body))
            env["UNDERSEA_NETWORK_ANSWERS"] = "wait"
            env["UNDERSEA_NETWORK_REACHABLE"] = "1"
        if os.path.exists(save):
            subprocess.run([undersea, "--import-save", save, "--data-dir", data_dir], check=True)
        runs = [(play(undersea, scenario, data_dir, expected_exit, whole, env), golden)]
        if shared_cloud and os.path.exists(second):
            runs.append((play(undersea, second, second_dir, 0, False, env), second + ".log"))
        start = 1
        while os.path.exists(rerun):
            runs.append((play(undersea, rerun, data_dir, 0, False, env), rerun + ".log"))
            start += 1
            rerun = re.sub(r"\.scenario$", ".rerun%d" % start, scenario)
    failed = [golden for actual, golden in runs if not compare(actual, golden)]
    if failed:
        sys.exit("the log differs from " + ", ".join(failed))


if __name__ == "__main__":
    main()
