// Placeholder until the start-up checks land.
