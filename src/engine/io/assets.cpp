/*
 * Turns root-relative asset paths into folder listings, decoded textures and text. Resolve vets a
 * path before the disk is touched, FindPicture picks the actual file and the extensionless name
 * that keys the cache, and LoadTexture decodes on a miss, stores the result and trims the cache.
 * Folder loads go through the same route and put a checkerboard where a picture fails. A failed
 * load is logged and comes back as null or an empty optional, not as an exception.
 */
#include "engine/io/assets.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/io/image_codec.h"

#ifndef JIGSWAP_ASSETS_DIR
// Used when the build sets no directory. Being relative, it resolves against the process's working
// directory.
#define JIGSWAP_ASSETS_DIR "assets"
#endif

namespace jig {
namespace {

namespace fs = std::filesystem;

// Lower case only, because IsPictureExtension lowers its argument before comparing.
constexpr std::array<std::string_view, 3> kPictureExtensions = {".png", ".jpg", ".jpeg"};
// Tried in this order when a picture is named without its extension.
constexpr std::array<std::string_view, 6> kPictureSuffixes = {".png", ".jpg", ".jpeg", ".PNG", ".JPG", ".JPEG"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Lower(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
  // hence the cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The dot is part of the match: ".JPG" lowers to ".jpg" and is accepted, "jpg" and an empty
// extension are not.
bool IsPictureExtension(std::string_view extension) {
  const std::string lower = Lower(extension);
  return std::find(kPictureExtensions.begin(), kPictureExtensions.end(), lower) != kPictureExtensions.end();
}

// -1, 0 or 1 comparing two digit runs by value; equal values with more leading zeros sort later.
int CompareNumbers(std::string_view a, std::string_view b) {
  // A run of zeros only finds nothing, and min turns that npos into the run's length: "000" has
  // three leading zeros and an empty value.
  const size_t za = std::min(a.find_first_not_of('0'), a.size());
  const size_t zb = std::min(b.find_first_not_of('0'), b.size());
  const std::string_view va = a.substr(za), vb = b.substr(zb);
  // Without leading zeros the longer run is the larger number, so "99" sorts before "100" by
  // length alone. Nothing is parsed into an integer, so long runs cannot overflow.
  if (va.size() != vb.size()) return va.size() < vb.size() ? -1 : 1;
  if (const int c = va.compare(vb); c != 0) return c < 0 ? -1 : 1;
  // Same value: "7" comes before "007", with 0 leading zeros against 2.
  if (za != zb) return za < zb ? -1 : 1;
  return 0;
}

}  // namespace

// Walks both names with separate indices, as equal-ranking parts can differ in length. For "a2"
// and "a10" the letters tie, then the runs "2" and "10" are compared as whole numbers and "a2" is
// less.
bool NaturalLess(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      size_t ie = i, je = j;
      while (ie < a.size() && IsDigit(a[ie])) ++ie;
      while (je < b.size() && IsDigit(b[je])) ++je;
      if (const int c = CompareNumbers(a.substr(i, ie - i), b.substr(j, je - j)); c != 0) return c < 0;
      i = ie;
      j = je;
      continue;
    }
    const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
    // Letter case is ignored at this stage, so "B" and "b" tie and are told apart only by the byte
    // comparison at the end.
    const int la = std::tolower(ca), lb = std::tolower(cb);
    if (la != lb) return la < lb;
    ++i;
    ++j;
  }
  if (i < a.size() || j < b.size()) return j < b.size();  // a prefix sorts first
  return a < b;  // same in natural order: fall back to plain bytes so the order is total
}

Assets::Assets() : Assets(fs::path(JIGSWAP_ASSETS_DIR)) {}
Assets::Assets(fs::path r) : root(std::move(r)) {}

// Works on the text of the path only: a returned path need not exist, and callers check the file
// themselves.
std::optional<fs::path> Assets::Resolve(std::string_view path) const {
  const fs::path relative(path);
  // An empty path is the root itself.
  bool escapes = relative.is_absolute() || relative.has_root_name() || relative.has_root_directory();
  for (const fs::path& part : relative) {
    // Whole components are compared, so "a..b" passes while "a/../b" is refused even though it
    // would end up inside the root.
    if (part == "..") escapes = true;
  }
  if (escapes) {
    Log::Error("Asset path \"" + std::string(path) + "\" is refused: it must be relative to the assets folder");
    return std::nullopt;
  }
  return root / relative;
}

std::vector<std::string> Assets::ListFolder(std::string_view folder) const {
  std::vector<std::string> files;
  const auto dir = Resolve(folder);
  if (!dir) return files;
  std::error_code ec;
  std::vector<std::string> names;
  // The error_code overloads keep file system errors from throwing. A missing folder sets ec at
  // once, so the loop never runs and the list is empty.
  for (fs::directory_iterator it(*dir, ec), end; !ec && it != end; it.increment(ec)) {
    // An entry whose type cannot be read is skipped alone: the increment that follows sets ec
    // afresh.
    if (!it->is_regular_file(ec)) continue;
    const fs::path& file = it->path();
    if (IsPictureExtension(file.extension().string())) names.push_back(file.filename().string());
  }
  // Stems first, so "2.png" and "2.jpg" sit together before "10.png".
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string sa = fs::path(a).stem().string(), sb = fs::path(b).stem().string();
    if (NaturalLess(sa, sb)) return true;
    if (NaturalLess(sb, sa)) return false;
    // Reached only for identical stems, where the extension decides: "2.jpg" before "2.png".
    return NaturalLess(a, b);
  });
  // Trailing slashes go, so "Frames" and "Frames/" both list "Frames/3.png". The root's own
  // pictures get no leading slash, which Resolve would refuse.
  std::string prefix(folder);
  while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
  for (const std::string& name : names) files.push_back(prefix.empty() ? name : prefix + "/" + name);
  return files;
}

std::vector<TexturePtr> Assets::LoadAll(std::string_view folder) {
  std::vector<TexturePtr> textures;
  for (const std::string& file : ListFolder(folder)) textures.push_back(LoadTextureOrPlaceholder(file));
  return textures;
}

TexturePtr Assets::LoadTextureOrPlaceholder(std::string_view path) {
  if (TexturePtr texture = LoadTexture(path)) return texture;
  return Placeholder(fs::path(path).replace_extension().generic_string() + std::string(kPlaceholderSuffix));
}

TexturePtr Assets::Placeholder(std::string name) {
  constexpr int kSize = 64, kSquare = 16;
  auto texture = std::make_shared<Texture>(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Squares are 16 pixels wide, four to a side: pixel (16, 0) gives 1 + 0, odd and magenta,
      // while (16, 16) gives 2, even and grey.
      const bool odd = ((x / kSquare) + (y / kSquare)) % 2 == 1;
      texture->SetPixel(x, y, odd ? Rgba8{230, 0, 200, 255} : Rgba8{70, 70, 70, 255});
    }
  }
  texture->name = std::move(name);
  // Nearest sampling keeps the edges of the squares hard when the picture is drawn enlarged.
  texture->filter = TextureFilter::Nearest;
  texture->mipmaps = false;
  return texture;
}

// Sets name only when a file is found. The name never carries the extension that was matched, so
// it can serve as the cache key.
std::optional<fs::path> Assets::FindPicture(std::string_view path, std::string& name) const {
  const auto full = Resolve(path);
  if (!full) return std::nullopt;
  std::error_code ec;
  if (IsPictureExtension(full->extension().string()) && fs::is_regular_file(*full, ec)) {
    name = fs::path(path).replace_extension().generic_string();
    return full;
  }
  for (std::string_view extension : kPictureSuffixes) {
    fs::path candidate = *full;
    // Appended, not replaced, so a dot in the name survives: "v1.2" is tried as "v1.2.png", not
    // "v1.png".
    candidate += extension;
    if (fs::is_regular_file(candidate, ec)) {
      name = std::string(path);
      return candidate;
    }
  }
  return std::nullopt;
}

namespace {
// An installed picture is read again from its file, decoded as it was loaded.
std::function<std::vector<Rgba8>()> AssetPixelSource(fs::path file, Vec2i wanted, int width, int height) {
  // Captures values only, neither the texture nor the Assets, so it does not depend on either
  // staying alive. The wanted size is the one used at load time, whatever SetWantedPictureSize has
  // set since.
  return [file = std::move(file), wanted, width, height]() -> std::vector<Rgba8> {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto decoded = DecodeImage(bytes, wanted);
    // The file may have changed since it was loaded. Pixels of another size would not match the
    // texture, so they are turned down and an empty vector is returned.
    if (decoded && decoded->Width() == width && decoded->Height() == height) return std::move(decoded->Pixels());
    Log::Error("Asset picture \"" + file.generic_string() + "\" could not be read again");
    return {};
  };
}
}  // namespace

TexturePtr Assets::LoadTexture(std::string_view path) {
  // Resolve has already logged a refused path. Leaving here avoids a second "was not found" line
  // and keeps the refusal out of failedLoads.
  if (!Resolve(path)) return nullptr;
  std::string name;
  const auto file = FindPicture(path, name);
  if (!file) {
    Log::Error("Asset picture \"" + std::string(path) + "\" was not found");
    ++failedLoads;
    return nullptr;
  }
  // The key is known only once the file is found, so a hit still checks the disk. In return
  // "Frames/3" and "Frames/3.png" share one entry when they lead to the same file.
  if (const auto it = cache.find(name); it != cache.end()) {
    it->second.lastUse = ++useClock;
    return it->second.texture;
  }

  std::ifstream in(*file, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto decoded = DecodeImage(bytes, wantedPictureSize);
  if (!decoded) {
    Log::Error("Asset picture \"" + file->lexically_relative(root).generic_string() +
               "\" could not be loaded: " + decoded.Error());
    ++failedLoads;
    return nullptr;
  }
  auto texture = std::make_shared<Texture>(std::move(decoded).Value());
  texture->name = name;
  texture->SetPixelSource(AssetPixelSource(*file, wantedPictureSize, texture->Width(), texture->Height()));
  cache.emplace(name, Cached{texture, ++useClock});
  // Must follow the emplace: TrimCache expects the new picture to be held by both the cache and
  // this local pointer.
  TrimCache(texture.get());
  return texture;
}

namespace {
// What the picture takes on the CPU while it is held, whether or not its pixels were let go since.
size_t PixelBytes(const Texture& texture) {
  // Widened before multiplying, so the product is not computed in int.
  return static_cast<size_t>(texture.Width()) * static_cast<size_t>(texture.Height()) * sizeof(Rgba8);
}
}  // namespace

// A lower budget takes effect at once. With null no entry counts as just loaded, so all pictures
// held by the cache alone are candidates.
void Assets::SetCacheBudget(size_t bytes) {
  cacheBudget = bytes;
  TrimCache(nullptr);
}

size_t Assets::CachedBytes() const {
  size_t total = 0;
  for (const auto& [name, entry] : cache) total += PixelBytes(*entry.texture);
  return total;
}

void Assets::TrimCache(const Texture* justLoaded) {
  // Pictures held elsewhere cost the same whether the cache keeps them or not: only the rest count.
  // The picture just loaded is on its way to its caller: it counts, but it stays.
  size_t releasable = 0;
  std::vector<decltype(cache)::iterator> idle;
  for (auto it = cache.begin(); it != cache.end(); ++it) {
    const bool fresh = it->second.texture.get() == justLoaded;
    // The cache itself is one owner, and LoadTexture's local pointer is a second one for the fresh
    // picture. A higher count means someone else holds it.
    if (it->second.texture.use_count() > (fresh ? 2 : 1)) continue;
    releasable += PixelBytes(*it->second.texture);
    // A fresh picture larger than the whole budget therefore pushes out all idle ones and still
    // stays.
    if (!fresh) idle.push_back(it);
  }
  if (releasable <= cacheBudget) return;
  std::sort(idle.begin(), idle.end(), [](auto a, auto b) { return a->second.lastUse < b->second.lastUse; });
  // Oldest use first. With a budget of 10 and idle sizes 6, 4 and 5, the total of 15 drops to 9
  // after the first and the loop stops. Erasing from a std::map leaves the other stored iterators
  // valid.
  for (auto it : idle) {
    if (releasable <= cacheBudget) break;
    releasable -= PixelBytes(*it->second.texture);
    cache.erase(it);
  }
}

// Binary mode keeps line endings as they are in the file. An empty file gives an empty string, not
// nullopt.
std::optional<std::string> Assets::LoadText(std::string_view path) const {
  const auto file = Resolve(path);
  if (!file) return std::nullopt;
  std::error_code ec;
  std::ifstream in(*file, std::ios::binary);
  // Opening a directory as a stream can succeed on some systems, so the file type is checked as
  // well.
  if (!fs::is_regular_file(*file, ec) || !in) {
    Log::Error("Asset text \"" + std::string(path) + "\" was not found");
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A missing file is not logged here, but a refused path is, by Resolve.
bool Assets::Exists(std::string_view path) const {
  const auto full = Resolve(path);
  if (!full) return false;
  std::error_code ec;
  if (fs::is_regular_file(*full, ec)) return true;
  std::string name;
  return FindPicture(path, name).has_value();
}

}  // namespace jig
