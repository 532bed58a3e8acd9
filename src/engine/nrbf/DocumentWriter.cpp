/*
 * Turns a Document into a stream, starting at the root and following references. Run takes objects
 * from a queue; Start writes the record that opens one, and Drain then writes its members or items
 * through Put. Put writes a value in place, refers to an object already numbered, or queues a new
 * one for a later record of its own. The map from model ids to stream ids is shared by all of them
 * and decides whether an object still has to be written.
 */
#include "engine/nrbf/DocumentWriter.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/nrbf/NrbfError.h"
#include "engine/nrbf/Writer.h"

namespace qv::nrbf {
namespace {

class DocumentWriter {
  public:
    DocumentWriter(const Document& doc, ByteBuffer& out) : doc_(doc), out_(out) {}

    void Run() {
        std::size_t root = Index(doc_.RootId());
        ObjectId rootId = out_.NewId();
        // The root is registered before anything is written, so a member that points back to it
        // becomes a reference and does not queue it again.
        written_.emplace(doc_.RootId(), rootId);
        out_.Header(rootId);
        queue_.push_back(root);
        // Put appends to the queue while this loop runs, hence the index and the fresh size check;
        // an iterator could dangle after a push.
        for (std::size_t next = 0; next < queue_.size(); ++next) {
            const Object& object = doc_.Objects()[queue_[next]];
            Start(queue_[next], written_.at(object.Id));
            // Members follow their opening record directly, so the stack must be empty before the
            // next queued object starts.
            Drain();
        }
        out_.End();
    }

  private:
    struct Layout {
        ClassLayout Class;
        std::vector<MemberLayout> Members;
    };

    /// An object whose members or items are being written.
    struct Frame {
        std::size_t Object = 0;
        std::size_t Next = 0;      ///< next member, or next entry of ObjectArray::Items
        std::int64_t Written = 0;  ///< array items written so far, nulls included
    };

    // Turns a model id into a position in Objects(). An id that belongs to a library fails too,
    // since IndexOf accepts objects only.
    std::size_t Index(ObjectId id) const {
        auto index = doc_.IndexOf(id);
        if (!index)
            throw NrbfError("the model refers to object " + std::to_string(id) +
                            ", which it lacks");
        return *index;
    }

    TypeLayout TypeOf(const MemberType& type) const {
        TypeLayout layout{type.Type, type.Primitive, type.TypeName, {}};
        // Looked up only for Class, because LibraryName throws for an id that is no library, such
        // as the default 0 the other types carry.
        if (type.Type == BinaryType::Class) layout.Library = doc_.LibraryName(type.Library);
        return layout;
    }

    // Built on the first object of a class and kept by class index, so later objects of that class
    // reuse it. Members must be filled before Class, which is set up from them. An untyped class
    // has no MemberTypes to read, so its members get an empty TypeLayout.
    const ClassLayout& LayoutOf(std::size_t classIndex) {
        auto& slot = layouts_[classIndex];
        if (!slot) {
            const ClassInfo& info = doc_.Classes()[classIndex];
            slot = std::make_unique<Layout>();
            for (std::size_t i = 0; i < info.MemberNames.size(); ++i)
                slot->Members.push_back(
                    {info.MemberNames[i], info.Typed ? TypeOf(info.MemberTypes[i]) : TypeLayout{}});
            slot->Class = {info.Name,
                           info.Library ? doc_.LibraryName(info.Library) : std::string_view{},
                           slot->Members, info.Typed};
        }
        return slot->Class;
    }

    /// Writes the record that opens an object; its members or items follow through Drain().
    void Start(std::size_t index, ObjectId id) {
        const Object& object = doc_.Objects()[index];
        if (const auto* c = std::get_if<ClassObject>(&object.Body)) {
            const ClassInfo& info = doc_.ClassOf(*c);
            // Checked before the record is written: Drain uses one position for both the values
            // and the class's member types, so the two must match in number.
            if (c->Members.size() != info.MemberNames.size())
                throw NrbfError("an object of " + info.Name + " has the wrong number of members");
            out_.Class(LayoutOf(c->Class), id);
            // Only pushes a frame and writes no member itself, so a call from inside Put does not
            // recurse; an object without members needs no frame.
            if (!c->Members.empty()) frames_.push_back({index, 0, 0});
        } else if (const auto* p = std::get_if<PrimitiveArray>(&object.Body)) {
            out_.Array(id, *p);
        } else if (const auto* a = std::get_if<ObjectArray>(&object.Body)) {
            out_.Array(id, TypeOf(a->Element), a->Length, a->Kind, a->LowerBound);
            if (a->Length > 0) frames_.push_back({index, 0, 0});
        } else {
            out_.String(id, std::get<StringObject>(object.Body).Text);
        }
    }

    /// Writes one member or item value; `type` is null for an untyped class's members.
    void Put(const MemberType* type, const Value& value) {
        // A slot declared primitive takes the bare value, and its type must match the declaration;
        // in other slots the value needs a record that states its own type.
        bool primitiveSlot = type && type->Type == BinaryType::Primitive;
        if (const auto* p = std::get_if<Primitive>(&value)) {
            if (!primitiveSlot)
                out_.PrimitiveRecord(*p);
            else if (p->Type == type->Primitive)
                out_.Value(*p);
            else
                throw NrbfError("a primitive member holds a value of another primitive type");
            return;
        }
        if (primitiveSlot) throw NrbfError("a primitive member holds no primitive value");
        if (std::holds_alternative<Null>(value)) {
            out_.Null();
            return;
        }
        ObjectId target = std::get<Reference>(value).Id;
        // Objects already written or waiting in the queue are both found here, so shared objects
        // and cycles end in a reference and no object is written twice.
        if (auto known = written_.find(target); known != written_.end()) {
            out_.Reference(known->second);
            return;
        }
        std::size_t index = Index(target);
        const Object& object = doc_.Objects()[index];
        // In place only where a reader takes such a record: a slot typed as an array, say, may
        // hold a reference to a string or a struct, but not the record itself.
        bool anyRecord = !type || type->Type == BinaryType::Object ||
                         type->Type == BinaryType::Class || type->Type == BinaryType::SystemClass;
        const auto* s = std::get_if<StringObject>(&object.Body);
        if (s && (anyRecord || type->Type == BinaryType::String)) {
            ObjectId id = out_.NewId();
            written_.emplace(target, id);
            out_.String(id, s->Text);
        } else if (anyRecord && object.Inline && std::holds_alternative<ClassObject>(object.Body)) {
            ObjectId id = out_.NewInlineId();
            // Registered before Start, so that a member of this object which refers back to it
            // finds the id.
            written_.emplace(target, id);
            Start(index, id);
        } else {
            // The id is given out now and the record follows when Run reaches the queue entry, so
            // this is a forward reference. Later references to the same object find the id in
            // written_ and do not queue it again.
            ObjectId id = out_.NewId();
            written_.emplace(target, id);
            queue_.push_back(index);
            out_.Reference(id);
        }
    }

    // An explicit stack: objects written in place may nest as deep as the input did.
    void Drain() {
        while (!frames_.empty()) {
            // A copy, since Put may push a frame for a nested object and move the vector's
            // storage.
            Frame frame = frames_.back();
            const Object& object = doc_.Objects()[frame.Object];
            if (const auto* c = std::get_if<ClassObject>(&object.Body)) {
                if (frame.Next == c->Members.size()) {
                    frames_.pop_back();
                    continue;
                }
                const ClassInfo& info = doc_.ClassOf(*c);
                // Advanced before Put, because afterwards the top frame may be that of a nested
                // object, which is finished before this one resumes.
                ++frames_.back().Next;
                Put(info.Typed ? &info.MemberTypes[frame.Next] : nullptr, c->Members[frame.Next]);
                continue;
            }
            const auto& array = std::get<ObjectArray>(object.Body);
            if (frame.Next == array.Items.size()) {
                // Nulls after the last item. With Length 5 and items at 1 and 3, the calls are one
                // null, item 1, one null, item 3, and here 5 - 4 = 1 null.
                out_.Nulls(array.Length - frame.Written);
                frames_.pop_back();
                continue;
            }
            const ArrayItem& item = array.Items[frame.Next];
            // Written is one past the previous item's index, so this also catches a repeated or
            // negative index, either of which would make the null count below negative.
            if (item.Index < frame.Written || item.Index >= array.Length)
                throw NrbfError("array items out of order or beyond the array's length");
            out_.Nulls(item.Index - frame.Written);
            frames_.back().Next = frame.Next + 1;
            frames_.back().Written = item.Index + 1;
            Put(&array.Element, item.Item);
        }
    }

    const Document& doc_;
    Writer out_;
    std::unordered_map<ObjectId, ObjectId> written_;  // model id -> id in the stream
    std::unordered_map<std::size_t, std::unique_ptr<Layout>> layouts_;
    std::vector<std::size_t> queue_;
    std::vector<Frame> frames_;
};

}  // namespace

// Each call makes a new DocumentWriter, so its id map, layouts and queue start empty.
void WriteDocument(const Document& doc, ByteBuffer& out) {
    DocumentWriter(doc, out).Run();
}

}  // namespace qv::nrbf
