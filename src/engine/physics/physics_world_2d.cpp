/*
 * Runs a Box2D world whose bodies are looked up by owner id. Shapes are kept unscaled beside each
 * body, cut into convex pieces, and baked at the body's scale into fixtures whenever shapes or
 * scale change. During a step Box2D's contact callbacks update a count per pair of owners;
 * afterwards those pairs are compared with the previous step's to give began and ended contacts,
 * and sensor overlaps are tested afresh. Point queries go straight to the broad phase and then to
 * the exact shapes. Each Box2D body points back to its record, so a record must outlive its body.
 */
#include "engine/physics/physics_world_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/geometry/triangulate.h"

namespace jig {

// CreateBody stores a record's address in Box2D's integer user data, so the integer must be able
// to hold a pointer.
static_assert(sizeof(uintptr_t) >= sizeof(void*));

ShapeDef ShapeDef::Box(Vec2 size, Vec2 offset, bool isTrigger) {
  ShapeDef s;
  s.kind = ShapeKind::Box;
  s.size = size;
  s.offset = offset;
  s.isTrigger = isTrigger;
  return s;
}

ShapeDef ShapeDef::Circle(float radius, Vec2 offset, bool isTrigger) {
  ShapeDef s;
  s.kind = ShapeKind::Circle;
  s.radius = radius;
  s.offset = offset;
  s.isTrigger = isTrigger;
  return s;
}

ShapeDef ShapeDef::Polygon(std::vector<Vec2> path, bool isTrigger) {
  ShapeDef s;
  s.kind = ShapeKind::Polygon;
  s.path = std::move(path);
  s.isTrigger = isTrigger;
  return s;
}

namespace {

// Static leaves the switch and shares the final return, so a value outside the enum also becomes a
// static body.
b2BodyType ToBox2D(BodyType type) {
  switch (type) {
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Dynamic:
      return b2_dynamicBody;
    case BodyType::Static:
      break;
  }
  return b2_staticBody;
}

// Twice the signed area of triangle o, a, b: positive when the turn is counter-clockwise. For
// (0,0), (1,0), (0,1) it is 1. Doubles keep the sign reliable when the points nearly line up.
double Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) {
  return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
         (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

// The Box2D build asserts (aborts) on polygons it considers degenerate: fewer than three points
// after welding points closer than half a linear slop, or no area. Scaled-down pieces get there
// easily, so a piece only reaches b2PolygonShape::Set once it clearly passes those checks.
bool MakeBox2DPolygon(const std::vector<Vec2>& points, b2PolygonShape& shape) {
  constexpr float kWeld = b2_linearSlop;  // twice Box2D's own weld distance
  std::vector<b2Vec2> welded;
  welded.reserve(points.size());
  for (const Vec2& p : points) {
    // One non-finite coordinate rejects the whole piece; NaN would also break the ordering that
    // the sort below relies on.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    const b2Vec2 v{p.x, p.y};
    // The first point of a close cluster is kept and later ones are dropped, so the input order
    // decides which corner survives.
    const bool unique = std::none_of(welded.begin(), welded.end(),
                                     [&](const b2Vec2& w) { return b2DistanceSquared(v, w) < kWeld * kWeld; });
    if (unique) welded.push_back(v);
  }
  if (welded.size() < 3) return false;

  // Convex hull (monotone chain), counter-clockwise.
  std::sort(welded.begin(), welded.end(), [](b2Vec2 a, b2Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Room for both chains; k counts the entries in use and the tail is trimmed afterwards.
  std::vector<b2Vec2> hull(welded.size() * 2);
  size_t k = 0;
  // Lower chain, left to right. Popping on a cross product of zero as well removes points in the
  // middle of a straight edge.
  for (size_t i = 0; i < welded.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], welded[i]) <= 0) --k;
    hull[k++] = welded[i];
  }
  // Upper chain, right to left, starting at the second to last point because the last already ends
  // the lower chain. The bound in lower stops the pops from eating into the lower chain.
  for (size_t i = welded.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], welded[i]) <= 0) --k;
    hull[k++] = welded[i];
  }
  // The upper chain ends on the starting point again, so the last entry is a duplicate. A unit
  // square ends with k at 5 and keeps 4 corners.
  hull.resize(k > 0 ? k - 1 : 0);

  // Corners barely off the line of their neighbours could fall out of Box2D's float hull.
  bool changed = true;
  // Removing a corner changes the chords of its neighbours, so the scan restarts after each
  // removal until a full pass removes nothing.
  while (changed && hull.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < hull.size() && hull.size() >= 3; ++i) {
      const size_t n = hull.size();
      const b2Vec2 a = hull[(i + n - 1) % n], b = hull[i], c = hull[(i + 1) % n];
      const double base = std::sqrt(static_cast<double>(b2DistanceSquared(a, c)));
      // Cross divided by the chord length is the height of b over the line a-c. For (0,0),
      // (1,-0.001), (2,0) it is 0.002 / 2 = 0.001, below half of the default slop of 0.005, so the
      // middle corner goes.
      if (base <= 0 || Cross(a, b, c) / base < 0.5 * b2_linearSlop) {
        hull.erase(hull.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
        break;
      }
    }
  }
  // A hull with too many corners is refused, not simplified. DecomposeOnce asks for pieces within
  // the same limit.
  if (hull.size() < 3 || hull.size() > static_cast<size_t>(b2_maxPolygonVertices)) return false;
  // Shoelace sum over the edges from j to i; it gives twice the area, hence the half in the test
  // below.
  double area2 = 0;
  for (size_t i = 0, j = hull.size() - 1; i < hull.size(); j = i++) {
    area2 += static_cast<double>(hull[j].x) * hull[i].y - static_cast<double>(hull[i].x) * hull[j].y;
  }
  if (area2 * 0.5 <= static_cast<double>(b2_linearSlop) * b2_linearSlop) return false;
  shape.Set(hull.data(), static_cast<int32>(hull.size()));
  return true;
}

// Returns only the smaller id; OnContact picks the larger one itself to complete the key.
uint64_t PairKey(uint64_t a, uint64_t b) { return a < b ? a : b; }

}  // namespace

struct PhysicsWorld2D::Impl {
  // Record behind one b2Body. Its address sits in the Box2D user data and in the ordered list, so
  // it lives on the heap and must not move.
  struct Body {
    uint64_t ownerId = 0;
    // Grows with creation and is not reused; overlap order and topmost point hits are decided by
    // it.
    uint64_t serial = 0;
    b2Body* body = nullptr;
    std::vector<ShapeDef> shapes;
    // Runs parallel to shapes: entry i belongs to shape i, and a circle has an empty entry.
    std::vector<std::vector<std::vector<Vec2>>> pieces;  // per shape: unscaled convex pieces
    Vec2 scale{1, 1};
    uint16_t categoryBits = 1, maskBits = 0xFFFF;
    // Set from the fixtures really built, so a trigger too small to get a fixture does not count.
    // ComputeOverlaps uses it to skip bodies early.
    bool hasSensor = false;
  };

  // Counts touching fixture pairs per owner pair; a body cut into many pieces still makes one contact.
  struct Listener final : b2ContactListener {
    Impl* impl = nullptr;
    void BeginContact(b2Contact* c) override { impl->OnContact(c, +1); }
    void EndContact(b2Contact* c) override { impl->OnContact(c, -1); }
  };

  PhysicsWorldDef def;
  Listener listener;  // declared before the world: the world goes first
  std::unique_ptr<b2World> world;
  std::unordered_map<uint64_t, std::unique_ptr<Body>> bodies;
  // CreateBody appends and DestroyBody erases, so this stays sorted by serial without sorting.
  std::vector<Body*> ordered;  // creation order
  uint64_t nextSerial = 1;

  // Convex pieces by outline: the pieces of one puzzle share one outline, so it is decomposed once.
  struct Decomposed {
    std::vector<Vec2> path;
    std::vector<std::vector<Vec2>> pieces;
  };
  static constexpr size_t kMaxDecomposed = 256;
  // A multimap because different outlines may share a hash; the stored path settles which entry
  // matches.
  std::unordered_multimap<size_t, Decomposed> decomposed;

  // Depends on point order, so the same outline started at another corner becomes a separate
  // entry.
  static size_t HashPath(const std::vector<Vec2>& path) {
    size_t h = path.size();
    for (const Vec2& p : path) {
      h ^= std::hash<float>{}(p.x) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
      h ^= std::hash<float>{}(p.y) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    }
    return h;
  }

  // The returned reference points into the cache and lasts only until a later call clears it, so
  // callers should copy the pieces at once, as SetShapes does.
  const std::vector<std::vector<Vec2>>& DecomposeOnce(const std::vector<Vec2>& path) {
    const size_t h = HashPath(path);
    const auto [first, last] = decomposed.equal_range(h);
    for (auto it = first; it != last; ++it) {
      if (it->second.path == path) return it->second.pieces;
    }
    // Outlines come and go with levels; a bounded cache is rebuilt rather than left to grow.
    if (decomposed.size() >= kMaxDecomposed) decomposed.clear();
    // Any clearing has to happen before this insertion, or the reference returned below would
    // dangle.
    auto it = decomposed.emplace(h, Decomposed{path, ConvexDecompose(path, b2_maxPolygonVertices)});
    return it->second.pieces;
  }

  // Number of touching solid fixture pairs, keyed by (smaller owner id, larger owner id).
  std::map<std::pair<uint64_t, uint64_t>, int> touching;
  // Kept sorted, as the set differences in ComputeContacts require.
  std::vector<ContactPair> touchingLastStep;
  std::vector<ContactPair> began, ended;
  std::vector<OverlapPair> overlaps;

  // Box2D looks for new contacts at the start of the next step only after a move or a new fixture;
  // a change of type, filter or enabled state would otherwise wait one extra step.
  static void LookForContactsNextStep(b2Body* b) {
    // Setting the same pose leaves the body where it is but makes Box2D look for new pairs; waking
    // it lets its contacts be updated.
    b->SetTransform(b->GetPosition(), b->GetAngle());
    b->SetAwake(true);
  }

  // Goes through the body's user data; the fixture's own user data holds a shape index instead.
  static Body* Of(b2Fixture* f) { return reinterpret_cast<Body*>(f->GetBody()->GetUserData().pointer); }

  Body* Find(uint64_t ownerId) const {
    const auto it = bodies.find(ownerId);
    return it == bodies.end() ? nullptr : it->second.get();
  }

  // Runs inside Box2D's step, and also when a body is destroyed or disabled. Sensor pairs are left
  // to ComputeOverlaps.
  void OnContact(b2Contact* c, int delta) {
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) return;
    const uint64_t a = Of(fa)->ownerId, b = Of(fb)->ownerId;
    if (a == b) return;
    const auto key = std::make_pair(PairKey(a, b), a < b ? b : a);
    // Indexing creates a missing pair at 0. If two pieces of a body touch the same neighbour the
    // count is 2; losing one leaves 1 and the pair still touches, losing both erases it.
    int& count = touching[key];
    count += delta;
    if (count <= 0) touching.erase(key);
  }

  // One fixture the body should hold: its shape index and its Box2D shape at the body's scale.
  struct FixturePlan {
    size_t shapeIndex = 0;
    b2CircleShape circle;
    b2PolygonShape polygon;
    bool isCircle = false;
    // Box2D leaves the corners past a polygon's count unset; plans are copied whole.
    FixturePlan() {
      for (b2Vec2& v : polygon.m_vertices) v.SetZero();
      for (b2Vec2& n : polygon.m_normals) n.SetZero();
    }
  };

  // Turns the unscaled shapes into Box2D shapes at the body's scale. Unusable ones are left out,
  // so plan positions can differ from shape positions and each entry carries its shapeIndex.
  static std::vector<FixturePlan> PlanFixtures(const Body& rec) {
    std::vector<FixturePlan> plan;
    const Vec2 s = rec.scale;
    auto scaled = [&](Vec2 p) { return Vec2{p.x * s.x, p.y * s.y}; };
    std::vector<Vec2> pts;
    for (size_t i = 0; i < rec.shapes.size(); ++i) {
      const ShapeDef& shape = rec.shapes[i];
      if (shape.kind == ShapeKind::Circle) {
        FixturePlan f;
        f.shapeIndex = i;
        f.isCircle = true;
        // A Box2D circle cannot become an ellipse, so the larger factor wins: radius 0.5 at scale
        // (2, -3) gives 1.5.
        f.circle.m_radius = shape.radius * std::max(std::fabs(s.x), std::fabs(s.y));
        const Vec2 c = scaled(shape.offset);
        f.circle.m_p.Set(c.x, c.y);
        // Written as a negated comparison so that a NaN radius is dropped too.
        if (!(f.circle.m_radius >= b2_linearSlop) || !std::isfinite(c.x) || !std::isfinite(c.y)) continue;
        plan.push_back(f);
        continue;
      }
      // Boxes and polygons both arrive here as pieces. A negative scale on one axis flips their
      // winding, which the hull in MakeBox2DPolygon puts right.
      for (const auto& piece : rec.pieces[i]) {
        pts.clear();
        for (const Vec2& p : piece) pts.push_back(scaled(p));
        FixturePlan f;
        f.shapeIndex = i;
        if (MakeBox2DPolygon(pts, f.polygon)) plan.push_back(f);
      }
    }
    return plan;
  }

  // Leaves the mass stale, since Box2D's SetDensity does not recompute it; the caller must call
  // ResetMassData. Filter bits are not touched because SetFilter already keeps existing fixtures
  // current.
  static void ApplyMaterial(b2Fixture& f, const ShapeDef& shape, size_t shapeIndex) {
    f.SetSensor(shape.isTrigger);
    f.SetDensity(shape.density);
    f.SetFriction(shape.friction);
    f.SetRestitution(shape.restitution);
    f.GetUserData().pointer = shapeIndex;
  }

  // Fixtures whose kinds line up with the plan are reshaped where they are: destroying a fixture
  // costs a scan of Box2D's moved-proxy buffer, so rebuilding every body of a fresh level (whose
  // buffer holds every new proxy) would be quadratic in the piece count. The new extents reach the
  // broad phase through a transform set in place, which only moves their proxies.
  bool ReshapeInPlace(Body& rec, const std::vector<FixturePlan>& plan) {
    std::vector<b2Fixture*> fixtures;
    for (b2Fixture* f = rec.body->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
    // Count and kinds are all checked before anything is written, so a false return leaves the
    // body untouched for the full rebuild.
    if (fixtures.size() != plan.size()) return false;
    std::reverse(fixtures.begin(), fixtures.end());  // Box2D lists the newest first
    for (size_t i = 0; i < plan.size(); ++i) {
      const b2Shape::Type want = plan[i].isCircle ? b2Shape::e_circle : b2Shape::e_polygon;
      if (fixtures[i]->GetType() != want) return false;
    }
    rec.hasSensor = false;
    for (size_t i = 0; i < plan.size(); ++i) {
      b2Fixture& f = *fixtures[i];
      // The kind check above is what makes these casts valid.
      if (plan[i].isCircle) {
        *static_cast<b2CircleShape*>(f.GetShape()) = plan[i].circle;
      } else {
        *static_cast<b2PolygonShape*>(f.GetShape()) = plan[i].polygon;
      }
      const ShapeDef& shape = rec.shapes[plan[i].shapeIndex];
      ApplyMaterial(f, shape, plan[i].shapeIndex);
      rec.hasSensor = rec.hasSensor || shape.isTrigger;
    }
    // The shapes were overwritten behind Box2D's back, so mass, centre and inertia have to be
    // computed again.
    rec.body->ResetMassData();
    rec.body->SetTransform(rec.body->GetPosition(), rec.body->GetAngle());
    return true;
  }

  // Brings the body's fixtures in line with its shapes and scale: in place when the layout
  // matches, otherwise by destroying and recreating them all.
  void BuildFixtures(Body& rec) {
    const std::vector<FixturePlan> plan = PlanFixtures(rec);
    if (ReshapeInPlace(rec, plan)) return;
    for (b2Fixture* f = rec.body->GetFixtureList(); f;) {
      // Read before the destroy call, which frees f.
      b2Fixture* next = f->GetNext();
      rec.body->DestroyFixture(f);
      f = next;
    }
    rec.hasSensor = false;
    for (const FixturePlan& p : plan) {
      const ShapeDef& shape = rec.shapes[p.shapeIndex];
      b2FixtureDef fd;
      fd.isSensor = shape.isTrigger;
      fd.density = shape.density;
      fd.friction = shape.friction;
      fd.restitution = shape.restitution;
      fd.filter.categoryBits = rec.categoryBits;
      fd.filter.maskBits = rec.maskBits;
      fd.userData.pointer = p.shapeIndex;
      // CreateFixture clones the shape, so the plan may go out of scope afterwards.
      fd.shape = p.isCircle ? static_cast<const b2Shape*>(&p.circle) : &p.polygon;
      rec.body->CreateFixture(&fd);
      rec.hasSensor = rec.hasSensor || shape.isTrigger;
    }
  }

  // Compares the pairs touching now with those of the previous call. A pair that starts and stops
  // within one step shows up in neither list.
  void ComputeContacts() {
    std::vector<ContactPair> now;
    now.reserve(touching.size());
    for (const auto& [key, count] : touching) now.push_back({key.first, key.second});  // map: sorted
    // Must order pairs exactly as the map orders its keys, or the set differences give wrong
    // results.
    auto less = [](const ContactPair& x, const ContactPair& y) {
      return x.ownerA < y.ownerA || (x.ownerA == y.ownerA && x.ownerB < y.ownerB);
    };
    began.clear();
    ended.clear();
    // With (1,2), (1,3) before and (1,3), (2,4) now, began receives (2,4) and ended receives
    // (1,2).
    std::set_difference(now.begin(), now.end(), touchingLastStep.begin(), touchingLastStep.end(),
                        std::back_inserter(began), less);
    std::set_difference(touchingLastStep.begin(), touchingLastStep.end(), now.begin(), now.end(),
                        std::back_inserter(ended), less);
    touchingLastStep = std::move(now);
  }

  void ComputeOverlaps() {
    overlaps.clear();
    struct Candidates final : b2QueryCallback {
      std::vector<b2Fixture*> found;
      bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
      }
    } query;
    std::vector<Body*> others;
    for (Body* rec : ordered) {
      // A disabled body has no broad-phase proxies, so asking its fixtures for an AABB below would
      // be invalid.
      if (!rec->hasSensor || !rec->body->IsEnabled()) continue;
      // Shared by all sensor fixtures of this body, so another body is listed once however many
      // pieces overlap.
      others.clear();
      for (b2Fixture* f = rec->body->GetFixtureList(); f; f = f->GetNext()) {
        if (!f->IsSensor()) continue;
        query.found.clear();
        // The broad phase works with enlarged boxes, so these are only candidates for the exact
        // test below.
        world->QueryAABB(&query, f->GetAABB(0));
        const b2Filter& fa = f->GetFilterData();
        for (b2Fixture* g : query.found) {
          if (g->GetBody() == rec->body) continue;
          // Both directions must agree, as in Box2D's own filtering. The other fixture may be a
          // sensor too; then each body reports the other.
          const b2Filter& fb = g->GetFilterData();
          if ((fa.categoryBits & fb.maskBits) == 0 || (fb.categoryBits & fa.maskBits) == 0) continue;
          Body* other = Of(g);
          if (std::find(others.begin(), others.end(), other) != others.end()) continue;
          if (b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, rec->body->GetTransform(),
                            g->GetBody()->GetTransform())) {
            others.push_back(other);
          }
        }
      }
      // Candidates arrive in broad-phase tree order; sorting by serial makes the report
      // repeatable.
      std::sort(others.begin(), others.end(), [](const Body* x, const Body* y) { return x->serial < y->serial; });
      for (const Body* other : others) overlaps.push_back({rec->ownerId, other->ownerId});
    }
  }

  // Calls `visit(fixture)` for every fixture that contains the point and passes the query.
  template <typename Visit>
  void ForEachAtPoint(Vec2 point, const PointQuery& q, Visit&& visit) const {
    struct Callback final : b2QueryCallback {
      b2Vec2 p;
      const PointQuery* q;
      Visit* visit;
      bool ReportFixture(b2Fixture* f) override {
        // Returning true continues the query, so a filtered fixture is passed over without ending
        // the search.
        if (!q->includeTriggers && f->IsSensor()) return true;
        // Only the fixture's category is compared; its own mask plays no part in point queries.
        if ((f->GetFilterData().categoryBits & q->maskBits) == 0) return true;
        if (f->TestPoint(p)) (*visit)(f);
        return true;
      }
    } cb;
    cb.p.Set(point.x, point.y);
    cb.q = &q;
    cb.visit = &visit;
    b2AABB box;
    // A box of zero size is enough, since the query finds the proxies whose bounds contain the
    // point. Disabled bodies have none and are not found.
    box.lowerBound = cb.p;
    box.upperBound = cb.p;
    world->QueryAABB(&cb, box);
  }
};

PhysicsWorld2D::PhysicsWorld2D(const PhysicsWorldDef& def) : impl(std::make_unique<Impl>()) {
  impl->def = def;
  impl->world = std::make_unique<b2World>(b2Vec2{def.gravity.x, def.gravity.y});
  // The callbacks reach the counts through this pointer, so it is set before the world can report
  // a contact.
  impl->listener.impl = impl.get();
  impl->world->SetContactListener(&impl->listener);
}

PhysicsWorld2D::~PhysicsWorld2D() = default;

// The new body has no fixtures until SetShapes is called; scale and filter bits wait in the record
// for that.
bool PhysicsWorld2D::CreateBody(uint64_t ownerId, const BodyDef& def) {
  if (impl->bodies.count(ownerId)) return false;
  auto rec = std::make_unique<Impl::Body>();
  rec->ownerId = ownerId;
  rec->serial = impl->nextSerial++;
  rec->scale = def.scale;
  rec->categoryBits = def.categoryBits;
  rec->maskBits = def.maskBits;
  b2BodyDef bd;
  bd.type = ToBox2D(def.type);
  bd.position.Set(def.position.x, def.position.y);
  bd.angle = def.angle;
  bd.gravityScale = def.gravityScale;
  bd.enabled = def.enabled;
  bd.userData.pointer = reinterpret_cast<uintptr_t>(rec.get());
  rec->body = impl->world->CreateBody(&bd);
  // Must come before the move below, which empties rec. The record itself stays at the same
  // address.
  impl->ordered.push_back(rec.get());
  impl->bodies.emplace(ownerId, std::move(rec));
  return true;
}

bool PhysicsWorld2D::DestroyBody(uint64_t ownerId) {
  Impl::Body* rec = impl->Find(ownerId);
  if (!rec) return false;
  impl->world->DestroyBody(rec->body);  // ends its contacts through the listener first
  // The record is dropped only after Box2D's destroy call, because OnContact still reads the owner
  // id from it. The pairs removed there appear as ended on the next Step.
  impl->ordered.erase(std::find(impl->ordered.begin(), impl->ordered.end(), rec));
  impl->bodies.erase(ownerId);
  return true;
}

bool PhysicsWorld2D::HasBody(uint64_t ownerId) const { return impl->Find(ownerId) != nullptr; }

size_t PhysicsWorld2D::BodyCount() const { return impl->bodies.size(); }

bool PhysicsWorld2D::SetShapes(uint64_t ownerId, std::vector<ShapeDef> shapes) {
  Impl::Body* rec = impl->Find(ownerId);
  if (!rec) return false;
  rec->pieces.clear();
  rec->pieces.reserve(shapes.size());
  for (const ShapeDef& shape : shapes) {
    std::vector<std::vector<Vec2>> pieces;
    if (shape.kind == ShapeKind::Polygon) {
      pieces = impl->DecomposeOnce(shape.path);
      // Outlines with fewer than three points give no fixture and no warning.
      if (pieces.empty() && shape.path.size() >= 3) {
        Log::Warning("Polygon collider outline encloses no area; the shape is ignored");
      }
    } else if (shape.kind == ShapeKind::Box) {
      // Corners run counter-clockwise from the lower left: size (2,1) at offset (0.5,0) spans
      // (-0.5,-0.5) to (1.5,0.5).
      const Vec2 h = shape.size * 0.5f, c = shape.offset;
      pieces.push_back(
          {{c.x - h.x, c.y - h.y}, {c.x + h.x, c.y - h.y}, {c.x + h.x, c.y + h.y}, {c.x - h.x, c.y + h.y}});
    }
    // Pushed for circles as well, empty, to keep the index in step with shapes.
    rec->pieces.push_back(std::move(pieces));
  }
  rec->shapes = std::move(shapes);
  impl->BuildFixtures(*rec);
  rec->body->SetAwake(true);
  return true;
}

bool PhysicsWorld2D::SetTransform(uint64_t ownerId, Vec2 position, float angleRadians, Vec2 scale) {
  Impl::Body* rec = impl->Find(ownerId);
  if (!rec) return false;
  // An exact comparison, so any change in scale rebuilds. The fixtures are built at the old pose
  // and then carried along by the transform below.
  if (!(scale == rec->scale)) {
    rec->scale = scale;
    impl->BuildFixtures(*rec);
  }
  rec->body->SetTransform({position.x, position.y}, angleRadians);
  // A sleeping body moved by hand would otherwise keep its old contacts until something woke it.
  rec->body->SetAwake(true);
  return true;
}

bool PhysicsWorld2D::SetBodyType(uint64_t ownerId, BodyType type) {
  Impl::Body* rec = impl->Find(ownerId);
  if (!rec) return false;
  rec->body->SetType(ToBox2D(type));
  Impl::LookForContactsNextStep(rec->body);
  return true;
}

bool PhysicsWorld2D::SetGravityScale(uint64_t ownerId, float gravityScale) {
  Impl::Body* rec = impl->Find(ownerId);
  if (!rec) return false;
  rec->body->SetGravityScale(gravityScale);
  return true;
}

bool PhysicsWorld2D::SetLinearVelocity(uint64_t ownerId, Vec2 velocity) {
  Impl::Body* rec = impl->Find(ownerId);
  if (!rec) return false;
  rec->body->SetLinearVelocity({velocity.x, velocity.y});
  // A zero velocity does not wake a sleeping body.
  if (velocity.x != 0 || velocity.y != 0) rec->body->SetAwake(true);
  return true;
}

bool PhysicsWorld2D::SetEnabled(uint64_t ownerId, bool enabled) {
  Impl::Body* rec = impl->Find(ownerId);
  if (!rec) return false;
  rec->body->SetEnabled(enabled);
  // Not needed when disabling, since Box2D then drops the body's proxies and contacts.
  if (enabled) Impl::LookForContactsNextStep(rec->body);
  return true;
}

bool PhysicsWorld2D::SetFilter(uint64_t ownerId, uint16_t categoryBits, uint16_t maskBits) {
  Impl::Body* rec = impl->Find(ownerId);
  if (!rec) return false;
  // Remembered for fixtures created later; the loop below updates those that exist now.
  rec->categoryBits = categoryBits;
  rec->maskBits = maskBits;
  for (b2Fixture* f = rec->body->GetFixtureList(); f; f = f->GetNext()) {
    // Edits a copy of the current filter so that its group index is preserved.
    b2Filter filter = f->GetFilterData();
    filter.categoryBits = categoryBits;
    filter.maskBits = maskBits;
    f->SetFilterData(filter);
  }
  Impl::LookForContactsNextStep(rec->body);
  return true;
}

std::optional<BodyState> PhysicsWorld2D::GetBodyState(uint64_t ownerId) const {
  const Impl::Body* rec = impl->Find(ownerId);
  if (!rec) return std::nullopt;
  const b2Body* b = rec->body;
  return BodyState{{b->GetPosition().x, b->GetPosition().y},
                   b->GetAngle(),
                   {b->GetLinearVelocity().x, b->GetLinearVelocity().y},
                   b->IsAwake(),
                   b->IsEnabled()};
}

// Returns 0 both for an unknown owner and for a body without fixtures.
int PhysicsWorld2D::FixtureCount(uint64_t ownerId) const {
  const Impl::Body* rec = impl->Find(ownerId);
  if (!rec) return 0;
  int count = 0;
  for (const b2Fixture* f = rec->body->GetFixtureList(); f; f = f->GetNext()) ++count;
  return count;
}

void PhysicsWorld2D::Step(float dt) {
  // A negative or non-finite dt skips the simulation, yet the reports are still rebuilt and
  // reflect bodies moved or destroyed since. Zero is passed on to Box2D.
  if (std::isfinite(dt) && dt >= 0) {
    impl->world->Step(dt, impl->def.velocityIterations, impl->def.positionIterations);
  }
  impl->ComputeContacts();
  impl->ComputeOverlaps();
}

// These three return references to internal lists, which the next Step overwrites; copy them to
// keep them.
const std::vector<OverlapPair>& PhysicsWorld2D::Overlaps() const { return impl->overlaps; }
const std::vector<ContactPair>& PhysicsWorld2D::BeganContacts() const { return impl->began; }
const std::vector<ContactPair>& PhysicsWorld2D::EndedContacts() const { return impl->ended; }

std::optional<uint64_t> PhysicsWorld2D::OverlapPoint(Vec2 worldPoint, const PointQuery& query) const {
  const Impl::Body* best = nullptr;
  impl->ForEachAtPoint(worldPoint, query, [&](b2Fixture* f) {
    const Impl::Body* rec = Impl::Of(f);
    // The query order is arbitrary, so each hit is compared by serial and the highest one stays.
    if (!best || rec->serial > best->serial) best = rec;
  });
  if (!best) return std::nullopt;
  return best->ownerId;
}

std::vector<uint64_t> PhysicsWorld2D::OverlapPointAll(Vec2 worldPoint, const PointQuery& query) const {
  std::vector<const Impl::Body*> found;
  impl->ForEachAtPoint(worldPoint, query, [&](b2Fixture* f) {
    const Impl::Body* rec = Impl::Of(f);
    // Neighbouring pieces of one body can both contain the point, so the body is added only once.
    if (std::find(found.begin(), found.end(), rec) == found.end()) found.push_back(rec);
  });
  // Newest first, so the front entry is the one OverlapPoint returns for the same query.
  std::sort(found.begin(), found.end(), [](const Impl::Body* a, const Impl::Body* b) { return a->serial > b->serial; });
  std::vector<uint64_t> out;
  out.reserve(found.size());
  for (const Impl::Body* rec : found) out.push_back(rec->ownerId);
  return out;
}

}  // namespace jig
