// The base of every persistent class, its runtime-class record and the class registry.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

class KVObject;
class KVArchive;

inline constexpr uint32_t kKVNoClassId = 0xFFFFFFFF;
inline constexpr uint32_t kKVSchemaNotStored = 0xFFFF;
inline constexpr uint32_t kKVSchemaVersionable = 0x80000000;
inline constexpr uint32_t kKVSchemaShortTagHeader = 0x40000000;

// One constant record per class; never freed.
struct KVRuntimeClass {
    const char* m_className;
    uint32_t m_classId;
    uint32_t m_schema;
    KVObject* (*m_createObject)();
    const KVRuntimeClass* m_baseClass;

    KVObject* CreateObject() const;
    bool IsDerivedFrom(const KVRuntimeClass* base) const;
};

class KVObject {
public:
    static const KVRuntimeClass kRuntimeClass;

    KVObject() = default;
    KVObject(const KVObject&) = default;
    KVObject& operator=(const KVObject&) = default;
    virtual ~KVObject() = default;

    virtual const KVRuntimeClass* GetRuntimeClass() const;
    virtual uint32_t GetClassID() const;
    virtual bool UsesShortTagHeader() const;
    virtual void Serialize(KVArchive& ar);
    virtual void OnUnregisteredTag(KVArchive& ar, uint32_t classId, uint32_t length);

    bool IsKindOf(const KVRuntimeClass* runtimeClass) const;
};

#define KV_RUNTIME_CLASS(className) (&className::kRuntimeClass)

// In the class body: the record and its accessor.
#define KV_DECLARE_RUNTIME_CLASS(className)                                  \
public:                                                                      \
    static const KVRuntimeClass kRuntimeClass;                               \
    const KVRuntimeClass* GetRuntimeClass() const override;

// In the class body of a class that the registry can create.
#define KV_DECLARE_SERIAL(className)                                         \
    KV_DECLARE_RUNTIME_CLASS(className)                                      \
    static KVObject* CreateObject();

// A class that is never stored: id 0xFFFFFFFF, schema 0xFFFF, no factory.
#define KV_IMPLEMENT_RUNTIME_CLASS(className, baseName)                      \
    const KVRuntimeClass className::kRuntimeClass = {                        \
        #className, kKVNoClassId, kKVSchemaNotStored, nullptr,               \
        KV_RUNTIME_CLASS(baseName)};                                         \
    const KVRuntimeClass* className::GetRuntimeClass() const { return &kRuntimeClass; }

// A stored class with its class id and schema word.
#define KV_IMPLEMENT_SERIAL(className, baseName, classId, schema)            \
    KVObject* className::CreateObject() { return new className; }            \
    const KVRuntimeClass className::kRuntimeClass = {                        \
        #className, classId, schema, &className::CreateObject,               \
        KV_RUNTIME_CLASS(baseName)};                                         \
    const KVRuntimeClass* className::GetRuntimeClass() const { return &kRuntimeClass; }

// Process-wide map from class id to record. Several ids may map to one record.
class KVClassRegistry {
public:
    void Register(uint32_t classId, const KVRuntimeClass* runtimeClass);
    const KVRuntimeClass* Find(uint32_t classId) const;
    bool IsEmpty() const { return m_classes.empty(); }
    size_t GetCount() const { return m_classes.size(); }

private:
    std::unordered_map<uint32_t, const KVRuntimeClass*> m_classes;
};

void RegisterRuntimeClass(const KVRuntimeClass* runtimeClass);
void RegisterRuntimeClassId(const KVRuntimeClass* runtimeClass, uint32_t classId);
const KVRuntimeClass* FindRuntimeClassById(uint32_t classId);
KVClassRegistry& GetClassRegistry();

// Enters every stored class of the core library in the registry. Idempotent.
void RegisterCoreClasses();
