// Entry points not written yet: one line each, so that a pack deletes its own lines when it lands.
// A scene draws flat grey.
// Lo-Fi Nature
// Cozy Lo-Fi
// Tropical Oasis
// Retro Future
// Kinetic
// Tartaria II
// Arcanum
// Wakelands
// Wizard Realm
