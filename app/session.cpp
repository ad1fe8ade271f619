// The session runner: wires the host to the system.
