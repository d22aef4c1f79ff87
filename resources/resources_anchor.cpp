// The resources are compiled in by qt_add_resources; a static library needs
// one source of its own.
namespace tanzo {
int resources_anchor = 0;
}  // namespace tanzo
