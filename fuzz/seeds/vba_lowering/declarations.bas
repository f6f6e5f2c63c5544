Attribute VB_Name = "Module1"
Option Explicit
Option Compare Text
Public Const Limit As Long = 10
Private Enum Kinds
    First = -2
    Second
    Third = Limit + 1
End Enum
Type Rec
    Name As String * 20
    Cells(1 To 3) As Long
    Owner As Object
End Type
Dim grid(1 To 3, 4) As Variant
Private WithEvents app As Application
Private Declare PtrSafe Function GetTickCount Lib "kernel32" () As Long

Property Get Item(ByVal i As Long) As Variant
Attribute Item.VB_UserMemId = 0
    Item = grid(i, 1)
End Property
