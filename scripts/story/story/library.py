"""The shared library: templates defined once (content/library/) and the
placing nodes that levels write instead of a whole copy.

A placing node is found by comparing the tree a level would have written
with the library's tree: what differs becomes the node's overrides, so the
built level is the same tree as before, object for object.
"""

import copy


# Object keys a placing node or a `set` entry may replace.
OBJECT_KEYS = ("active", "tag", "position", "rotation", "scale")
# Component types whose "sortingOrder" a sorting base shifts.
ORDERED = {"SpriteRenderer", "Text", "Canvas"}

TEMPLATES = {}  # id -> root node, in the order defined
USED = set()    # ids some level places


class NotPlaceable(Exception):
    """The level's tree is not the library's plus overrides."""


def define(tid, root):
    """A library template. Its paths must resolve inside it."""
    if tid in TEMPLATES and TEMPLATES[tid] != root:
        raise ValueError("library template %s defined twice, differently" % tid)
    TEMPLATES[tid] = root
    return tid


def _order(c, base):
    return c.get("sortingOrder", 0) + base if c["type"] in ORDERED else None


def _component_set(lib, inst, base, where):
    if lib["type"] != inst["type"]:
        raise NotPlaceable("%s: component %s where the library has %s" % (where, inst["type"], lib["type"]))
    out = {}
    for k in sorted(set(lib) | set(inst)):
        if k == "type":
            continue
        if k == "sortingOrder" or (k not in inst and k in lib):
            if k != "sortingOrder":
                raise NotPlaceable("%s: %s.%s is not written by the level" % (where, lib["type"], k))
            want = inst.get("sortingOrder", 0)
            if want != _order(lib, base):
                out[k] = want
            continue
        if k not in lib or lib[k] != inst[k]:
            if isinstance(lib.get(k), dict) and not set(lib[k]) <= set(inst[k]):
                raise NotPlaceable("%s: %s.%s leaves out a member" % (where, lib["type"], k))
            out[k] = inst[k]
    return out


def _object_overrides(lib, inst):
    """Object keys of `inst` that differ from `lib`; a key only the library has cannot be unset."""
    out = {}
    for k in OBJECT_KEYS:
        if k in inst and lib.get(k) != inst[k]:
            out[k] = inst[k]
        elif k in lib and k not in inst:
            default = {"active": True, "tag": "", "scale": [1.0, 1.0, 1.0], "position": [0.0, 0.0, 0.0], "rotation": 0}[k]
            if lib[k] != default:
                raise NotPlaceable("%s: the library's %s cannot be unset" % (inst.get("name"), k))
            out[k] = default
    return out


def _diff(lib, inst, path, base, sets, root):
    where = path or "."
    lc, ic = lib.get("components", []), inst.get("components", [])
    lk, ik = lib.get("children", []), inst.get("children", [])
    if not root and (len(ic) != len(lc) or len(ik) != len(lk)):
        raise NotPlaceable("%s: other parts than the library's" % where)
    entry = {} if root else _object_overrides(lib, inst)
    if not root and lib.get("name") != inst.get("name"):
        raise NotPlaceable("%s: named %s" % (where, inst.get("name")))
    for i, c in enumerate(lc):
        if i >= len(ic):
            raise NotPlaceable("%s: fewer components than the library's" % where)
        fields = _component_set(c, ic[i], base, where)
        if fields:
            if c["type"] in entry or any(o["type"] == c["type"] for o in lc[:i]):
                raise NotPlaceable("%s: a second %s changes" % (where, c["type"]))
            entry[c["type"]] = fields
    if entry:
        sets[where] = entry
    for i, k in enumerate(lk):
        if i >= len(ik):
            raise NotPlaceable("%s: fewer children than the library's" % where)
        if any(o["name"] == k["name"] for o in lk[:i]):
            raise NotPlaceable("%s: two children named %s" % (where, k["name"]))
        _diff(k, ik[i], (path + "/" if path else "") + k["name"], base, sets, False)


def place(tid, inst, base=0):
    """The placing node that builds `inst` from library template `tid` with
    sorting base `base`. Raises NotPlaceable when no overrides can."""
    lib = TEMPLATES[tid]
    sets = {}
    _diff(lib, inst, "", base, sets, True)
    node = {"place": tid}
    if inst.get("name") != lib.get("name"):
        node["name"] = inst["name"]
    node.update(_object_overrides(lib, inst))
    if base:
        node["sortingBase"] = base
    lc, ic = lib.get("components", []), inst.get("components", [])
    lk, ik = lib.get("children", []), inst.get("children", [])
    extra_children, extra_components = ik[len(lk):], ic[len(lc):]
    # Built after the placed tree: only where the tree would have been built
    # in the same order (children before components) does the node add any.
    if extra_children and (lc or extra_components):
        raise NotPlaceable("%s: children added beside components" % inst.get("name"))
    if extra_children:
        node["children"] = extra_children
    if extra_components:
        node["components"] = extra_components
    if sets:
        node["set"] = sets
    USED.add(tid)
    return node


def place_or_inline(tid, inst, base=0, what=None):
    try:
        return place(tid, inst, base)
    except NotPlaceable as e:
        INLINE.append("%s written whole, not as %s: %s" % (what or inst.get("name"), tid, e))
        return inst


PLACEABLE = {}  # id(node) -> (node, template id, sorting base)
INLINE = []     # why nodes stayed whole, for the generator's report


def placeable(node, tid, lib_root, base=0):
    """Marks a node a level writes as an instance of library template `tid`
    (defined as `lib_root`, whose orders start at 0: `base` shifts them)."""
    define(tid, lib_root)
    PLACEABLE[id(node)] = (node, tid, base)
    return node


def convert(node):
    """The tree with every marked node written as a placing node."""
    if isinstance(node, list):
        return [convert(n) for n in node]
    if not isinstance(node, dict):
        return node
    hit = PLACEABLE.get(id(node))
    if hit and hit[0] is node:
        node = place_or_inline(hit[1], node, hit[2])
    return {k: convert(v) if k == "children" else v for k, v in node.items()}


BASES = {}  # id -> the template it is written as a placement of, where it can be


def based_on(tid, base_id, base_root):
    """Writes `tid` as `base_id` (defined as `base_root`) with overrides, if it can be."""
    define(base_id, base_root)
    BASES[tid] = base_id


def template(tid):
    root = copy.deepcopy(TEMPLATES[tid])
    base = BASES.get(tid)
    if base:
        root = place_or_inline(base, root, what=tid)
    return {"template": tid, "root": root}


def written():
    """Every template to write: those placed, and the bases they are written on."""
    out = set(USED)
    for tid in sorted(USED):
        t = template(tid)
        if "place" in t["root"]:
            out.add(t["root"]["place"])
    return sorted(out)


def file_name(tid):
    return "library/%s.json" % tid


