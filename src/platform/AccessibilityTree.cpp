/*
 * Finds named, visible elements by role in an application's accessibility tree, and reads such
 * trees over the AT-SPI bus. The search works through Tree alone, so it runs equally on
 * AccessibilityBus and on the in-memory FakeTree. AccessibilityBus::open asks the session bus for
 * the accessibility bus's address and connects; after that each question about a node is a
 * blocking call. All calls share the deadline given to open: once it has passed they fail at once,
 * and a running search ends with what it has found. Failures come back as empty strings, empty
 * lists or no value.
 */
#include <gio/gio.h>  // before any Qt header (see FileMetadata.cpp)

#include "platform/AccessibilityTree.h"

#include <algorithm>

namespace nb::atspi {

namespace {

// Deep enough for any toolkit's nesting (caja's icons are eight levels down), small enough that a
// cycle in a broken tree ends.
constexpr int maxDepth = 32;
// Serves both as the interface of the method calls and as the owner of the properties read by
// textProperty.
constexpr const char* accessibleInterface = "org.a11y.atspi.Accessible";

// Menus hold only menu items, and are most of a file manager's tree (caja: over 150 of about 200
// elements): the search does not enter them.
bool isMenu(const std::string& role) { return role == "menu bar" || role == "menu" || role == "popup menu"; }

// One offscreen coordinate is enough to refuse an element, and so is a zero width or height. Other
// negative positions are accepted.
bool usable(const Extents& e) {
    return e.width > 0 && e.height > 0 && e.x != offscreen && e.y != offscreen;
}

// Goes depth first and adds a parent before its descendants. The starting node itself is not
// tested, and the search continues below a match.
void search(Tree& tree, const Node& node, const std::vector<std::string>& roles, bool withImage, int depth,
            std::vector<Found>& out) {
    // The root's children are handled at depth 0, so a limit of 32 still reaches elements 33
    // levels below the root.
    if (depth > maxDepth) return;
    for (const Node& child : tree.children(node)) {
        const std::string role = tree.role(child);
        if (std::find(roles.begin(), roles.end(), role) != roles.end()) {
            std::string name = tree.name(child);
            // An element without a name is dropped before its extents are asked for, which saves a
            // bus call.
            std::optional<Extents> extents = name.empty() ? std::nullopt : tree.extents(child);
            if (extents && usable(*extents)) {
                std::optional<Extents> image = withImage ? tree.imageExtents(child) : std::nullopt;
                // A bad image rectangle costs only the image; the element is still reported.
                if (image && !usable(*image)) image.reset();
                out.push_back({std::move(name), *extents, image});
            }
        }
        // A menu can itself be a match; only its contents are skipped. A role that could not be
        // read is empty, so the search still tries that element's children.
        if (!isMenu(role)) search(tree, child, roles, withImage, depth + 1, out);
    }
}

}  // namespace

std::vector<Found> findByRole(Tree& tree, const Node& root, const std::vector<std::string>& roles, bool withImage) {
    std::vector<Found> out;
    search(tree, root, roles, withImage, 0, out);
    return out;
}

// Takes the first exact match; later applications of the same name are ignored. The result is a
// copy, so it outlives the temporary list.
std::optional<Application> findApplication(Tree& tree, const std::string& name) {
    for (Application& app : tree.applications())
        if (app.name == name) return app;
    return std::nullopt;
}

// Children are stored as paths and take over the parent's bus name.
std::vector<Node> FakeTree::children(const Node& node) {
    std::vector<Node> out;
    for (const std::string& path : element(node).children) out.push_back({node.bus, path});
    return out;
}

const FakeTree::Element& FakeTree::element(const Node& node) const {
    // Returned by reference, so it must outlive the call. An unknown path thus acts as an element
    // with default fields.
    static const Element none;
    auto found = elements.find(node.path);
    return found == elements.end() ? none : found->second;
}

// --- The accessibility bus over GDBus ---

struct AccessibilityBus::Connection {
    GDBusConnection* bus = nullptr;
    std::chrono::steady_clock::time_point deadline;

    // Closes the private accessibility connection. With no connection made, as when open gives up
    // early, there is nothing to do.
    ~Connection() {
        if (!bus) return;
        g_dbus_connection_close_sync(bus, nullptr, nullptr);
        g_object_unref(bus);
    }

    // The timeout of the next call: 300 ms, less near the deadline; 0 once it has passed.
    int timeoutMs() const {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // With 1000 ms left the result is 300, with 120 left it is 120, and 50 ms past the
        // deadline it is 0. Clamping before the cast keeps a distant deadline from overflowing
        // int.
        return int(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, callTimeout.count()));
    }

    // The reply of one method call, or null (failed, timed out, or past the deadline).
    GVariant* call(GDBusConnection* on, const char* destination, const std::string& path, const char* interface,
                   const char* method, GVariant* parameters, const char* replyType) const {
        const int timeout = timeoutMs();
        if (timeout <= 0) {
            // GDBus would take over the floating parameters, but no call is made here, so they are
            // sunk and released to avoid a leak.
            if (parameters) g_variant_unref(g_variant_ref_sink(parameters));
            return nullptr;
        }
        // The caller owns the reply and must unref it. A reply of another type than replyType
        // counts as a failure, so the readers below can rely on their format strings.
        return g_dbus_connection_call_sync(on, destination, path.c_str(), interface, method, parameters,
                                           G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NO_AUTO_START, timeout,
                                           nullptr, nullptr);
    }
    GVariant* call(const Node& node, const char* interface, const char* method, GVariant* parameters,
                   const char* replyType) const {
        return call(bus, node.bus.c_str(), node.path, interface, method, parameters, replyType);
    }
};

namespace {

// Takes over the reply and releases it. The double brackets are a reply tuple holding one
// structure of four integers.
std::optional<Extents> extentsFrom(GVariant* reply) {
    if (!reply) return std::nullopt;
    Extents e;
    g_variant_get(reply, "((iiii))", &e.x, &e.y, &e.width, &e.height);
    g_variant_unref(reply);
    return e;
}

// Takes over the reply. The iterator's strings point into it, so they are copied into nodes before
// it is released.
std::vector<Node> nodesFrom(GVariant* reply) {
    std::vector<Node> out;
    if (!reply) return out;
    GVariantIter* iter = nullptr;
    g_variant_get(reply, "(a(so))", &iter);
    const char* bus = nullptr;
    const char* path = nullptr;
    while (g_variant_iter_next(iter, "(&s&o)", &bus, &path)) out.push_back({bus, path});
    g_variant_iter_free(iter);
    g_variant_unref(reply);
    return out;
}

}  // namespace

std::unique_ptr<AccessibilityBus> AccessibilityBus::open(std::chrono::steady_clock::time_point deadline) {
    auto connection = std::make_unique<Connection>();
    // Set before the first call, which already takes its timeout from it; a default time point
    // would count as passed.
    connection->deadline = deadline;
    GDBusConnection* session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!session) return nullptr;
    GVariant* reply = connection->call(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                       nullptr, "(s)");
    // The session connection is shared within the process, so only this reference is given up and
    // it is not closed.
    g_object_unref(session);
    if (!reply) return nullptr;
    const char* address = nullptr;
    g_variant_get(reply, "(&s)", &address);
    connection->bus = g_dbus_connection_new_for_address_sync(
        address,
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    // address points into the reply, which therefore has to last until the connection attempt is
    // over.
    g_variant_unref(reply);
    if (!connection->bus) return nullptr;
    // Close the connection when the walk is done, not the process.
    g_dbus_connection_set_exit_on_close(connection->bus, FALSE);
    return std::unique_ptr<AccessibilityBus>(new AccessibilityBus(std::move(connection)));
}

AccessibilityBus::AccessibilityBus(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}
// Defined here, where Connection is complete; destroying it closes the bus connection.
AccessibilityBus::~AccessibilityBus() = default;

// The registry's children are the root elements of the running applications. The process id comes
// from the bus daemon, which knows the owner of each bus name.
std::vector<Application> AccessibilityBus::applications() {
    std::vector<Application> out;
    const Node registry{"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"};
    for (const Node& root : children(registry)) {
        // The process id stays 0 if the daemon gives no answer; the application is listed all the
        // same.
        Application app{name(root), 0, root};
        GVariant* pid = connection_->call(connection_->bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                          "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                                          g_variant_new("(s)", root.bus.c_str()), "(u)");
        if (pid) {
            g_variant_get(pid, "(u)", &app.pid);
            g_variant_unref(pid);
        }
        out.push_back(std::move(app));
    }
    return out;
}

// A failed call gives an empty list, so the search treats that node as a leaf.
std::vector<Node> AccessibilityBus::children(const Node& node) {
    return nodesFrom(connection_->call(node, accessibleInterface, "GetChildren", nullptr, "(a(so))"));
}

std::string AccessibilityBus::role(const Node& node) {
    GVariant* reply = connection_->call(node, accessibleInterface, "GetRoleName", nullptr, "(s)");
    if (!reply) return {};
    const char* text = nullptr;
    g_variant_get(reply, "(&s)", &text);
    // Copied before the reply that owns the text is released.
    std::string out = text;
    g_variant_unref(reply);
    return out;
}

std::string AccessibilityBus::name(const Node& node) { return textProperty(node, "Name"); }
std::string AccessibilityBus::description(const Node& node) { return textProperty(node, "Description"); }

// Get wraps the property in a variant, which is unpacked as a reference of its own and released
// separately. A value that is not a string gives an empty result, just like a failed call.
std::string AccessibilityBus::textProperty(const Node& node, const char* property) {
    GVariant* reply = connection_->call(node, "org.freedesktop.DBus.Properties", "Get",
                                        g_variant_new("(ss)", accessibleInterface, property), "(v)");
    if (!reply) return {};
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    std::string out;
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)) out = g_variant_get_string(value, nullptr);
    g_variant_unref(value);
    g_variant_unref(reply);
    return out;
}

std::optional<Extents> AccessibilityBus::extents(const Node& node) {
    // Coordinate type 0: the screen.
    return extentsFrom(connection_->call(node, "org.a11y.atspi.Component", "GetExtents", g_variant_new("(u)", 0u),
                                         "((iiii))"));
}

// Uses screen coordinates too, so the result can be compared with extents. An element without the
// Image interface fails the call and gives no value.
std::optional<Extents> AccessibilityBus::imageExtents(const Node& node) {
    return extentsFrom(connection_->call(node, "org.a11y.atspi.Image", "GetImageExtents", g_variant_new("(u)", 0u),
                                         "((iiii))"));
}

}  // namespace nb::atspi
