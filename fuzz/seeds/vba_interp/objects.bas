Function Main()
  Dim c As New Collection, d, re, k
  c.Add 1, "one": c.Add "two": c.Add Array(3, 4)
  Set d = CreateObject("Scripting.Dictionary")
  d("a") = c.Count
  d.Add "b", c("one")
  For Each k In d.Keys
    c.Add k
  Next
  Set re = CreateObject("VBScript.RegExp")
  re.Pattern = "(\w)(\d)"
  re.Global = True
  For Each k In re.Execute("a1 b2")
    d(k.Value) = k.SubMatches(1)
  Next
  Main = d.Count & c(3)(1) & TypeName(re)
End Function
'#class
Public Count As Integer
Private mItems As Collection
Private Sub Class_Initialize()
  Set mItems = New Collection
End Sub
Public Property Get Item(i As Long) As Variant
Attribute Item.VB_UserMemId = 0
  Item = mItems(i)
End Property
Public Sub Add(v)
  mItems.Add v
  Count = Count + 1
End Sub
