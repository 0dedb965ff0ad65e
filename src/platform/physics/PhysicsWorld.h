#pragma once
// The one physics world of the engine, on Bullet. Created on first use; it then runs in every
// fixed step of the frame loop:
//   Physics phase:        moved transforms → Bullet (teleports, kinematic bodies, static colliders
//                         whose transform changed: Transform::version()), wheel colliders cast
//                         and apply their forces, Bullet steps once by the fixed step (with
//                         continuous collision for fast bodies), body poses → transforms, and the
//                         contacts of the step are compared with the previous step's;
//   PhysicsEvents phase:  the enter / exit callbacks gathered in the step are delivered.
// Bodies live as long as their components: OnDisable takes them out of the world, so
// Engine::Reset (which destroys every object) leaves the world empty. Settings (layer matrix,
// ignored pairs, gravity) are cleared when the engine's frame counter is found to have gone back.

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Math.h"
#include "platform/core/ObjRef.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ConvexMeshAlgorithm.h"
#include "platform/physics/RaycastHit.h"

namespace nl {

class Collider;
class Component;
class PhysicsObject;
class Rigidbody;
class WheelCollider;

class PhysicsWorld {
public:
    /// The world (made, with its phase hooks, on first use).
    static PhysicsWorld& Get();
    ~PhysicsWorld();

    /// The Bullet world (queries and tests).
    btDiscreteDynamicsWorld& bullet() { return *world_; }

    /// Runs one step of `dt` seconds (the Physics hook calls it with the fixed step).
    void Step(float dt);
    /// Delivers the enter / exit callbacks gathered by the last step.
    void DeliverEvents();
    /// Closest hit along a ray (see Physics::Raycast), skipping the colliders of `ignore`.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask, bool hitTriggers,
                 const Rigidbody* ignore, RaycastHit& hit, bool syncFirst = true);
    /// A wheel's ground ray in the step (what Raycast finds, without triggers and the wheel's own
    /// body): the step gathers once what lies near each body's wheels, and the rays of its wheels
    /// look only at that.
    /// The hit of a ground ray, with plain pointers (a step makes no handles for it).
    struct GroundHit {
        Vec3 point{0};
        Vec3 normal{0, 1, 0};
        float distance = 0;
        Collider* collider = nullptr;
        Rigidbody* rigidbody = nullptr;
    };
    bool GroundRaycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                       const Rigidbody* body, GroundHit& hit);
    /// Pushes transform moves made by game code to Bullet (also done before each step and query).
    void SyncTransformsIn();

    // Settings.
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    void SetPairIgnored(const Collider& a, const Collider& b, bool ignore);
    bool PairIgnored(const Collider& a, const Collider& b) const;
    /// True when the two objects may touch (layer matrix, ignored pairs, same body).
    bool ObjectsCollide(const PhysicsObject& a, const PhysicsObject& b) const;

    // Membership (called by the components).
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void AddWheel(WheelCollider& w);
    void RemoveWheel(WheelCollider& w);
    /// Rebuilds a rigid body's compound from its colliders (after parts or its settings changed).
    void RebuildBody(Rigidbody& rb);
    /// Applies the world gravity to every body that uses it.
    void SetGravity(const Vec3& g);
    Vec3 gravity() const { return gravity_; }
    /// A triangle-mesh collider's Bullet object, with its triangles as Bullet reads them (three
    /// corners each, in the mesh's space; empty when the mesh is not one plain part).
    struct Mesh {
        const btCollisionObject* object = nullptr;
        std::vector<btVector3> corners;
        std::vector<btVector3> bounds;  // each triangle's box: min, max
        /// Each triangle's plane and the planes through its edges, for a quick test of which
        /// triangles a ray surely misses.
        struct Planes {
            /// The planes of the triangle with these three corners.
            static Planes Of(const btVector3* corners);
            /// True when the segment from..to surely misses the triangle: both ends on one side
            /// of its plane, or the crossing point outside an edge, each by more than a slack that
            /// covers rounding and the tolerance of Bullet's own test. False means "maybe": Bullet
            /// decides.
            bool Misses(const btVector3& from, const btVector3& to) const;

            btVector3 normal;  // unit
            btScalar offset = 0;
            btVector3 edge[3];  // unit, in the triangle's plane, pointing inward
            btScalar edgeOffset[3] = {0, 0, 0};
            btScalar slack[3] = {0, 0, 0};  // m a point may lie outside an edge and still count
            bool usable = false;            // false for slivers: those always go to Bullet's test
        };
        std::vector<Planes> planes;
        btTransform toMesh;  // world to mesh space, as the step's gathering last saw the mesh
    };
    /// The triangle-mesh colliders (continuous collision and wheel rays treat them themselves).
    const std::vector<Mesh>& Meshes() const { return meshes_; }
    /// During a step: when the triangles of Meshes()[mesh] kept near the wheels of the rigid body
    /// whose Bullet object is `body` hold every triangle whose box meets lo..hi (mesh space),
    /// hands `out` each of those, in the order of the mesh's tree (as the tree's walk of lo..hi
    /// would, less the triangles whose box misses lo..hi), and returns true; false otherwise.
    bool ProcessKeptTriangles(const btCollisionObject& body, int mesh, const btVector3& lo, const btVector3& hi,
                              btTriangleCallback& out) const;
    /// Off: bodies' contacts and sweeps walk each mesh's tree instead of borrowing the kept
    /// triangles (tests compare the two; on by default).
    void LendKeptTriangles(bool on) { lendKept_ = on; }
    /// Number of Bullet objects in the world (tests).
    int ObjectCount() const { return world_->getNumCollisionObjects(); }

private:
    PhysicsWorld();
    struct Contact {
        Collision forA, forB;  // as seen by each side
        ObjRef<Collider> a, b;
        bool trigger = false;
    };
    struct Event {
        bool enter = true;
        bool trigger = false;
        ObjRef<Collider> self;   // whose object hears it
        ObjRef<Collider> other;
        Collision collision;
    };
    using PairKey = std::pair<const Collider*, const Collider*>;
    using ContactKey = std::pair<uint64_t, uint64_t>;  // collider serials, lower first

    void MakeBullet();
    void Renew();
    void CheckReset();
    void UpdateWheelTable();
    static Rigidbody* BodyOf(const Collider& c);
    void ClearSettings();
    void DetachPartsOf(Rigidbody& rb);
    void AttachLone(Collider& c);
    void DetachLone(Collider& c);
    void Refilter(btCollisionObject* o);
    void SyncTransformsOut();
    void GatherContacts();
    void DropContactsOf(const Collider& c);
    void QueueEvents(const Contact& c, bool enter);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<ConvexMeshAlgorithm::Makers> meshPass_;  // outlives the dispatcher that uses it
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> lone_;  // colliders with an object of their own
    std::vector<Mesh> meshes_;  // the lone ones with a triangle-mesh shape
    std::vector<WheelCollider*> wheels_;
    // The wheel table: each wheel with its rigid body and how many wheels share that body; made
    // again only when wheels or bodies come or go, so a step walks no hierarchy.
    struct WheelEntry {
        WheelCollider* wheel = nullptr;
        Rigidbody* body = nullptr;
        int share = 1;
        int ground = -1;  // its body's entry in grounds_ this step
    };
    // What lies near the wheels of one body in this step: the Bullet objects whose bounds meet the
    // box around its wheel rays, and the triangles of the meshes among them that do, in the order
    // Bullet's tree gives them.
    struct Ground {
        const Rigidbody* body = nullptr;
        btVector3 min, max;  // world box around the wheel rays
        std::vector<const btCollisionObject*> objects;  // other than the listed meshes
        // A triangle with its box, kept side by side so that a sweep over many reads them in one pass.
        struct Triangle {
            btVector3 min, max;  // mesh space
            int mesh = -1;       // in meshes_
            int index = -1;      // in the mesh
        };
        std::vector<Triangle> triangles;  // mesh by mesh
        // Per mesh, the triangles of a box with room around an earlier step's box, in the order
        // of the mesh's tree: while the box stays inside it the step picks its triangles from
        // these instead of walking the tree again.
        struct Kept {
            int mesh = -1;
            uint64_t meshes = 0;  // meshesVersion_ when gathered
            btVector3 min, max;   // the box, mesh space
            std::vector<Triangle> triangles;
        };
        std::vector<Kept> kept;
    };
    void GatherGround();
    void AddMesh(const btCollisionObject& object);
    std::vector<Ground> grounds_;
    uint64_t meshesVersion_ = 1;  // bumped when meshes_ changes (kept triangle lists are then stale)
    int groundCount_ = 0;
    bool lendKept_ = true;
    int ground_ = -1;  // the entry of the wheel being stepped
    std::vector<WheelEntry> wheelTable_;
    bool wheelTableStale_ = true;
    uint32_t layerMask_[32];
    std::set<PairKey> ignored_;
    // Touching pairs after the last step, sorted by key; when pairs come or go the step builds the
    // next list in `touching_` (from the kept pairs and `fresh_`) and swaps, so all keep their memory.
    struct Touching {
        ContactKey key;
        Contact contact;
        bool carried = false;  // scratch of GatherContacts: still touching in this step
    };
    std::vector<Touching> contacts_;
    std::vector<Touching> touching_;
    std::vector<Event> events_;
    std::vector<Event> delivering_;              // scratch of DeliverEvents
    std::vector<Component*> hearers_;            // scratch of DeliverEvents
    std::vector<Touching> fresh_;  // scratch of GatherContacts: pairs that began touching
    int lastFrame_ = 0;
    Vec3 gravity_{0, -9.81f, 0};
};

}  // namespace nl
