// The display objects the engine draws: our own scene graph, shared by the system and the host.
