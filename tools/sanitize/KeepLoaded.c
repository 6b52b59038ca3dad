/* Preloaded under the sanitizers only (scripts/test --sanitize): libraries are never unloaded.
 * The GL driver is loaded and unloaded with each context; what it leaked was allocated from a
 * module gone by the time LeakSanitizer looks, shown as "<unknown module>", which no suppression
 * can name. Kept loaded, its leaks name their library, and tools/sanitize/lsan.supp can list it
 * without hiding the game's own frames. */
int dlclose(void* handle) {
  (void)handle;
  return 0;
}
