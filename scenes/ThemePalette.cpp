#include "scenes/ThemePalette.h"

#include <map>

namespace stampede::levels {
namespace {

const std::map<std::string, Palette, std::less<>>& palettes() {
    static const std::map<std::string, Palette, std::less<>> all = [] {
        std::map<std::string, Palette, std::less<>> p;
        const glm::vec3 day{0.3f, 0.52f, 0.88f}, haze{0.8f, 0.87f, 0.94f};
        p["street"] = {Surface::Asphalt,
                       {1, 1, 1, 1},
                       day,
                       haze,
                       45,
                       170,
                       {{{0.98f, 0.92f, 0.8f, 1}, {0.9f, 0.62f, 0.48f, 1}, {0.72f, 0.82f, 0.9f, 1}}},
                       true};
        p["farm"] = {Surface::Grass,
                     {1.05f, 1.0f, 0.9f, 1},
                     {0.35f, 0.58f, 0.9f},
                     {0.9f, 0.9f, 0.85f},
                     50,
                     180,
                     {{{0.95f, 0.9f, 0.8f, 1}, {0.95f, 0.9f, 0.8f, 1}, {0.95f, 0.9f, 0.8f, 1}}},
                     false};
        p["plaza"] = {Surface::Cobbles,
                      {1, 0.97f, 0.92f, 1},
                      day,
                      {0.88f, 0.86f, 0.82f},
                      45,
                      170,
                      {{{0.95f, 0.78f, 0.5f, 1}, {0.92f, 0.66f, 0.6f, 1}, {0.98f, 0.94f, 0.84f, 1}}},
                      false};
        p["market"] = {Surface::Cobbles,
                       {1.05f, 0.92f, 0.8f, 1},
                       {0.4f, 0.55f, 0.85f},
                       {0.95f, 0.85f, 0.72f},
                       40,
                       160,
                       {{{0.95f, 0.85f, 0.65f, 1}, {0.95f, 0.85f, 0.65f, 1}, {0.95f, 0.85f, 0.65f, 1}}},
                       false};
        p["park"] = {Surface::Grass,
                     {0.9f, 1.05f, 0.9f, 1},
                     day,
                     {0.82f, 0.9f, 0.88f},
                     45,
                     170,
                     {{{0.95f, 0.95f, 0.9f, 1}, {0.95f, 0.95f, 0.9f, 1}, {0.95f, 0.95f, 0.9f, 1}}},
                     false};
        p["docks"] = {Surface::Boards,
                      {0.85f, 0.85f, 0.88f, 1},
                      {0.38f, 0.5f, 0.7f},
                      {0.75f, 0.8f, 0.85f},
                      35,
                      150,
                      {{{0.3f, 0.55f, 0.4f, 1}, {0.3f, 0.45f, 0.75f, 1}, {0.85f, 0.45f, 0.2f, 1}}},
                      false};
        p["campus"] = {Surface::Grass,
                       {1, 1, 1, 1},
                       day,
                       haze,
                       50,
                       180,
                       {{{0.8f, 0.45f, 0.35f, 1}, {0.9f, 0.55f, 0.42f, 1}, {0.95f, 0.88f, 0.75f, 1}}},
                       true};
        p["stadium"] = {Surface::Grass,
                        {0.95f, 1.05f, 0.95f, 1},
                        {0.28f, 0.48f, 0.85f},
                        haze,
                        50,
                        190,
                        {{{0.9f, 0.9f, 0.92f, 1}, {0.9f, 0.9f, 0.92f, 1}, {0.9f, 0.9f, 0.92f, 1}}},
                        false};
        p["carnival"] = {Surface::Boards,
                         {0.75f, 0.65f, 0.8f, 1},
                         {0.08f, 0.08f, 0.22f},
                         {0.45f, 0.3f, 0.5f},
                         30,
                         120,
                         {{{0.9f, 0.8f, 0.95f, 1}, {0.9f, 0.8f, 0.95f, 1}, {0.9f, 0.8f, 0.95f, 1}}},
                         false};
        p["downtown"] = {Surface::Asphalt,
                         {0.95f, 0.95f, 1.0f, 1},
                         {0.35f, 0.5f, 0.78f},
                         {0.78f, 0.82f, 0.88f},
                         40,
                         160,
                         {{{0.75f, 0.8f, 0.88f, 1}, {0.85f, 0.82f, 0.78f, 1}, {0.6f, 0.62f, 0.68f, 1}}},
                         true};
        return p;
    }();
    return all;
}

}  // namespace

const Palette& paletteFor(const std::string& theme) {
    const auto& all = palettes();
    const auto it = all.find(theme);
    return it != all.end() ? it->second : all.at("street");
}

}  // namespace stampede::levels
