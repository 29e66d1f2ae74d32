// CLAP entry point.
