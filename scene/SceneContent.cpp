// Scene content is added by the scene builders.
