#pragma once
// The accessibility tree (AT-SPI) as the desktop-icon reads need it: the registered applications,
// and for each element its children, role, name and on-screen extents.
//
// `AccessibilityBus` talks to the accessibility bus over a private D-Bus connection that lives for
// one walk: every call waits at most 300 ms and nothing is asked after the walk's deadline, so a
// frozen application costs the deadline and no more; and no connection stays open between walks
// (some file managers crash when their tree changes while a client that walked it is connected).
// Blocking: use it off the GUI thread.

#include <chrono>
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nb::atspi {

struct Extents {
    int x = 0, y = 0, width = 0, height = 0;  // screen pixels, origin top-left
    bool operator==(const Extents&) const = default;
};
// The position toolkits report for an element that is not on screen.
constexpr int offscreen = INT_MIN;

struct Node {
    std::string bus;   // unique bus name of the application
    std::string path;  // object path
    bool operator<(const Node& o) const { return bus != o.bus ? bus < o.bus : path < o.path; }
};

struct Application {
    std::string name;  // as registered: "caja", "pcmanfm", …
    std::uint32_t pid = 0;
    Node root;
};

class Tree {
public:
    virtual ~Tree() = default;
    virtual std::vector<Application> applications() = 0;
    virtual std::vector<Node> children(const Node& node) = 0;
    virtual std::string role(const Node& node) = 0;  // role name as AT-SPI spells it: "icon", "list item"
    virtual std::string name(const Node& node) = 0;
    virtual std::string description(const Node& node) = 0;
    virtual std::optional<Extents> extents(const Node& node) = 0;  // none without the Component interface
    virtual std::optional<Extents> imageExtents(const Node& node) = 0;  // none without the Image interface
};

// An element the search found.
struct Found {
    std::string name;
    Extents extents;
    std::optional<Extents> image;
};

// The elements with one of the roles anywhere below root, depth first in child order. Skipped: an
// element with no name, no size (width or height 0) or an off-screen extent; their children are
// still searched; menus are not entered. `withImage` also reads each found element's image extents.
std::vector<Found> findByRole(Tree& tree, const Node& root, const std::vector<std::string>& roles,
                              bool withImage = false);
// The first registered application with that name.
std::optional<Application> findApplication(Tree& tree, const std::string& name);

class AccessibilityBus : public Tree {
public:
    static constexpr std::chrono::milliseconds callTimeout{300};
    // Connects for one walk that ends at the deadline; none when the accessibility bus is not up.
    static std::unique_ptr<AccessibilityBus> open(std::chrono::steady_clock::time_point deadline);
    ~AccessibilityBus() override;

    std::vector<Application> applications() override;
    std::vector<Node> children(const Node& node) override;
    std::string role(const Node& node) override;
    std::string name(const Node& node) override;
    std::string description(const Node& node) override;
    std::optional<Extents> extents(const Node& node) override;
    std::optional<Extents> imageExtents(const Node& node) override;

private:
    struct Connection;
    AccessibilityBus(std::unique_ptr<Connection> connection);
    std::string textProperty(const Node& node, const char* property);
    std::unique_ptr<Connection> connection_;
};

// The in-memory twin: nodes added by path under one application bus.
class FakeTree : public Tree {
public:
    struct Element {
        std::string role, name, description;
        std::optional<Extents> extents, image;
        std::vector<std::string> children;  // paths
    };
    std::vector<Application> apps;
    std::map<std::string, Element> elements;  // by path

    std::vector<Application> applications() override { return apps; }
    std::vector<Node> children(const Node& node) override;
    std::string role(const Node& node) override { return element(node).role; }
    std::string name(const Node& node) override { return element(node).name; }
    std::string description(const Node& node) override { return element(node).description; }
    std::optional<Extents> extents(const Node& node) override { return element(node).extents; }
    std::optional<Extents> imageExtents(const Node& node) override { return element(node).image; }

private:
    const Element& element(const Node& node) const;
};

}  // namespace nb::atspi
